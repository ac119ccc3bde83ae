// The visual check scene: built from shared meshes, so it also shows instancing at work.
#include "app/lotfill/CheckScene.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace lotfill {
namespace {

constexpr int kSide = 4;  // road tiles per side

// Turns its object about the vertical axis. Scaling by the frame's time makes the speed
// independent of the frame rate: at 45 degrees a second, a full turn takes 8 seconds.
class Turntable : public engine::Component {
 public:
  float degreesPerSecond = 45.0f;
  void Update() override { transform().Rotate({0.0f, degreesPerSecond * engine::Time::deltaTime(), 0.0f}); }
};

// Creates one drawn object. With a parent, the position is an offset in the parent's space;
// without one it is a place in the scene. Mesh and material are shared rather than copied, which
// lets equal parts be drawn as instances.
engine::MeshRenderer* Part(const std::shared_ptr<const engine::Mesh>& mesh,
                           const std::shared_ptr<engine::Material>& material, const engine::Vector3& at,
                           engine::Transform* parent = nullptr) {
  auto* go = engine::GameObject::Create("part", parent);
  go->transform().SetLocalPosition(at);
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh);
  renderer->SetSharedMaterial(material);
  return renderer;
}

// Builds a vehicle with its body as the root and the cabin, wedge and wheels as children. Moving
// or turning the returned transform therefore carries the whole vehicle, and the offsets below are
// measured from the body.
engine::Transform* Vehicle(const engine::Color& paint, const engine::Vector3& at) {
  engine::MeshCache& meshes = engine::MeshCache::Instance();
  const auto body = std::make_shared<engine::Material>("Body", paint);
  // The glass is the paint moved 55% of the way to white: a channel of 0.2 becomes 0.2 + 0.8 *
  // 0.55 = 0.64.
  const auto glass =
      std::make_shared<engine::Material>("Glass", engine::Color::Lerp(paint, engine::Color::White(), 0.55f));
  const auto tyre = std::make_shared<engine::Material>("Tyre", engine::Color::FromBytes(60, 64, 80));
  engine::Transform* root =
      &Part(meshes.RoundedBox({.size = {0.78f, 0.36f, 0.96f}, .radius = 0.12f}), body, at)->transform();
  Part(meshes.RoundedBox({.size = {0.62f, 0.26f, 0.5f}, .radius = 0.09f}), glass, {0, 0.28f, -0.1f}, root);
  Part(meshes.Wedge({.size = {0.7f, 0.14f, 0.3f}, .frontHeight = 0.2f}), body, {0, 0.24f, 0.3f}, root);
  for (const float side : {-0.4f, 0.4f}) {
    for (const float end : {-0.3f, 0.3f}) {
      // The description is the same for each of the four wheels, so they can share one cached
      // mesh.
      const auto wheel = meshes.Cylinder({.bottomRadius = 0.13f, .topRadius = 0.13f, .height = 0.1f});
      // A quarter turn about z lays the cylinder on its side, with its axis running across the
      // vehicle.
      Part(wheel, tyre, {side, -0.15f, end}, root)->transform().SetLocalRotation(engine::Euler(0, 0, 90));
    }
  }
  return root;
}

void Build(engine::Scene) {
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition({0, 7.5f, -5.5f});
  cameraObject->transform().LookAt({0, 0, 0.4f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = 50.0f;
  camera->backgroundColor = engine::Color::FromBytes(198, 232, 216);

  auto* sun = engine::GameObject::Create("Sun");
  sun->transform().SetRotation(engine::Euler(55, -35, 0));
  auto* light = sun->AddComponent<engine::Light>();
  light->color = engine::Color::FromBytes(255, 248, 236);
  light->intensity = 0.95f;
  light->ambientColor = engine::Color::FromBytes(168, 178, 205);

  engine::MeshCache& meshes = engine::MeshCache::Instance();
  const auto ground = std::make_shared<engine::Material>("Ground", engine::Color::FromBytes(198, 232, 216));
  const auto road = std::make_shared<engine::Material>("Road", engine::Color::FromBytes(222, 226, 234));
  // The plane lies just under the road: tiles 0.16 high and centred on y = 0 reach down to -0.08,
  // so at -0.09 the two surfaces do not flicker against each other. It has nothing below it to
  // cast a shadow on.
  Part(meshes.Plane({30, 30}), ground, {0, -0.09f, 0})->castShadows = false;
  // Subtracting (4 - 1) * 0.5 = 1.5 centres the grid on the origin, with tiles at -1.5, -0.5, 0.5
  // and 1.5. They are 0.94 wide at a spacing of 1, which leaves gaps of 0.06.
  for (int row = 0; row < kSide; ++row)
    for (int column = 0; column < kSide; ++column)
      Part(meshes.RoundedBox({.size = {0.94f, 0.16f, 0.94f}, .radius = 0.06f, .segments = 2}), road,
           {column - (kSide - 1) * 0.5f, 0.0f, row - (kSide - 1) * 0.5f});

  // The x and z of each vehicle are tile centres of the grid above, so a change of kSide to an odd
  // number would put them between tiles.
  Vehicle(engine::Color::FromBytes(255, 77, 90), {-1.5f, 0.3f, -1.5f});
  Vehicle(engine::Color::FromBytes(61, 139, 255), {0.5f, 0.3f, 0.5f})->SetLocalRotation(engine::Euler(0, 90, 0));
  Vehicle(engine::Color::FromBytes(255, 200, 61), {1.5f, 0.3f, 1.5f});
  engine::Transform* turning = Vehicle(engine::Color::FromBytes(61, 214, 140), {-0.5f, 0.3f, 0.5f});
  // Added to the root, so the cabin and the wheels turn with the body.
  turning->gameObject().AddComponent<Turntable>();
}

}  // namespace

void LoadVisualCheckScene() {
  // The list has to be set before the load, which finds the scene by its file name without folder
  // and extension.
  engine::SceneManager::SetBuildList({{"Scenes/Check.scene", Build}});
  engine::SceneManager::LoadScene("Check");
}

}  // namespace lotfill
