// The puzzle scene's objects and level spawning.
#include "content/scenes/PuzzleScene.hpp"

#include "content/scenes/HudInset.hpp"
#include "content/scenes/LevelLog.hpp"
#include "content/scenes/LevelTutorial.hpp"
#include "content/templates/BoardGeometry.hpp"
#include "content/templates/Looks.hpp"
#include "content/templates/ScreenTemplates.hpp"
#include "content/templates/TemplateNames.hpp"
#include "content/templates/WindowTemplates.hpp"

#include "game/assist/BoardUndo.hpp"
#include "game/assist/PuzzleAssistant.hpp"
#include "game/board/Constants.hpp"
#include "game/board/GameInputManager.hpp"
#include "game/board/LevelCam.hpp"
#include "game/board/VehicleInputResolver.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/events/LevelEvents.hpp"

#include "engine/core/Objects.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/rig/TargetGroup.hpp"
#include "engine/rig/VirtualCamera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SafeAreaPanel.hpp"
#include "engine/ui/Text.hpp"

#include <string>

namespace content::scenes {
namespace {

// Builds the puzzle scenes in code and puts a level's content into them. BuildSceneObjects makes
// what both scenes share, passing the virtual camera on to the HUD so that a heading can claim
// space above the board. BuildPuzzleScene adds the plain label and, if needed, the window
// templates; BuildGameScene takes its label from the templates and adds the level flow. SpawnLevel
// expects one of these scenes to be there already: it finds the level camera and the label by
// searching, and announces the level last.
constexpr float CAMERA_PITCH = 62.0f;   // degrees below the horizon
constexpr float FIELD_OF_VIEW = 40.0f;  // vertical, degrees
constexpr float SCREEN_MARGIN = 0.06f;  // fraction of the view kept free around the board
constexpr float LABEL_SIZE = 72.0f;     // layout units of a 1080 x 1920 reference screen
constexpr float LABEL_TOP = 60.0f;      // layout units below the safe area's top

// BuildHud gives the label this name and SpawnLevel finds it again by it, so another Text object
// with the same name would be given the level number too.
constexpr const char* LEVEL_LABEL_NAME = "LevelText";
constexpr float TOAST_SIZE = 46.0f;     // layout units
constexpr float TOAST_BOTTOM = 140.0f;  // layout units above the safe area's bottom

engine::Vector3 Margin(const std::array<float, 3>& m) { return {m[0], m[1], m[2]}; }

engine::VirtualCamera& BuildCameraRig(engine::Camera& camera) {
  engine::GameObject* rig = engine::GameObject::Create("LevelCamera");
  engine::GameObject* group = engine::GameObject::Create("CameraTargets", &rig->transform());
  group->AddComponent<engine::TargetGroup>();
  engine::GameObject* vcamObject = engine::GameObject::Create("VirtualCamera", &rig->transform());
  auto* vcam = vcamObject->AddComponent<engine::VirtualCamera>();
  // The camera aims at the target group, which has no targets yet at this point, and not at a
  // fixed spot, so the framing can follow boards of different sizes.
  vcam->lookAt = group->transform();
  vcam->outputCamera = &camera;
  // A pitch of 62 degrees is 28 degrees short of looking straight down; yaw and roll stay zero, so
  // the rig adds no sideways turn to the board.
  vcam->viewAngles = {CAMERA_PITCH, 0.0f, 0.0f};
  vcam->screenMargin = SCREEN_MARGIN;
  // Added after the virtual camera on the same object has its fields set, so they are in place
  // whenever LevelCam first reads them.
  vcamObject->AddComponent<OrvelGames::Cameras::LevelCam>();
  return *vcam;
}

void BuildLight() {
  engine::GameObject* sun = engine::GameObject::Create("Sun");
  sun->transform().SetRotation(engine::Euler(52.0f, 150.0f, 0.0f));
  auto* light = sun->AddComponent<engine::Light>();
  light->color = engine::Color::FromBytes(255, 248, 236);
  light->intensity = 1.0f;
  light->shadowStrength = 0.8f;
  light->ambientColor = engine::Color::FromBytes(160, 170, 196);
}

void BuildGround() {
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  auto* renderer = ground->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(looks::GroundMesh());
  renderer->SetSharedMaterials(looks::GroundMaterials());
  renderer->castShadows = false;
  renderer->background = true;
}

// A centred line of text that takes no pointer.
engine::Text* AddLine(engine::RectTransform& rect, float size, unsigned color) {
  auto* text = rect.gameObject().AddComponent<engine::Text>();
  text->SetFontSize(size);
  text->SetHorizontalAlignment(engine::HorizontalAlignment::Center);
  text->SetVerticalAlignment(engine::VerticalAlignment::Middle);
  text->SetColor(engine::Color::Hex(color));
  // These lines lie over the play area, where a swipe may begin; as a raycast target the text
  // could take that touch.
  text->SetRaycastTarget(false);
  return text;
}

// The line where the assistant's notices appear, low on the screen.
engine::Text* BuildToast(engine::RectTransform& safe) {
  engine::RectTransform& toast = engine::RectTransform::Create("Toast", &safe);
  // The anchors span 6% to 94% of the parent's width, and the zero width in the size delta below
  // adds nothing to it: a parent 1080 units wide gives a line of 950.4 units.
  toast.SetAnchors({0.06f, 0.0f}, {0.94f, 0.0f});
  toast.SetPivot({0.5f, 0.0f});
  toast.SetSizeDelta({0.0f, TOAST_SIZE * 2.6f});
  // With the pivot on the bottom edge the offset is measured to that edge: the toast covers 140 to
  // 259.6 units above the safe area's bottom (46 * 2.6 = 119.6 high).
  toast.SetAnchoredPosition({0.0f, TOAST_BOTTOM});
  engine::Text* text = AddLine(toast, TOAST_SIZE, 0xB3261E);
  // Hidden until there is a notice. The assistant is handed this pointer, so it need not search
  // for an inactive object.
  toast.gameObject().SetActive(false);
  return text;
}

// Keeps the camera's framing of the board below a heading at the top of the screen.
void AddHudInset(engine::VirtualCamera& vcam, engine::RectTransform& heading) {
  auto* inset = heading.gameObject().AddComponent<HudInset>();
  inset->camera = &vcam;
  // The canvas is looked up through the parents, so the heading must already hang under one when
  // this is called.
  inset->canvas = heading.gameObject().GetComponentInParent<engine::Canvas>();
  inset->heading = &heading;
}

// The scene's canvas with the toast, and the level label (which the camera frames the board
// below) when asked; returns the toast.
engine::Text* BuildHud(engine::VirtualCamera& vcam, bool withLabel) {
  engine::RectTransform& root = engine::RectTransform::Create("Hud");
  auto* canvas = root.gameObject().AddComponent<engine::Canvas>();
  canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({1080.0f, 1920.0f});
  // Halfway between following the width and following the height, so a screen of another shape
  // than 1080 x 1920 is scaled by a blend of both.
  canvas->SetMatchWidthOrHeight(0.5f);
  canvas->SetSortingOrder(10);
  engine::RectTransform& safe = engine::RectTransform::Create("SafeArea", &root);
  safe.gameObject().AddComponent<engine::SafeAreaPanel>();

  if (withLabel) {
    engine::RectTransform& label = engine::RectTransform::Create(LEVEL_LABEL_NAME, &safe);
    label.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    label.SetPivot({0.5f, 1.0f});
    label.SetSizeDelta({0.0f, LABEL_SIZE * 1.4f});
    // Anchored to the top edge, so negative y goes down: the label starts 60 units below the safe
    // area's top and ends at 160.8 (72 * 1.4 = 100.8 high).
    label.SetAnchoredPosition({0.0f, -LABEL_TOP});
    AddLine(label, LABEL_SIZE, 0x2F3345);
    AddHudInset(vcam, label);
  }
  return BuildToast(safe);
}

// The scene's objects, with the plain level label or without it; returns the camera rig.
engine::VirtualCamera& BuildSceneObjects(bool withLabel) {
  // The order below follows the data: the rig needs the camera, the HUD needs the rig, and the
  // assistant needs the toast that the HUD returns.
  engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera");
  // Other code finds the camera by this tag, ReplayDriver::Swipe among them; without it a replay
  // stops at its first swipe.
  cameraObject->SetTag(std::string(OrvelGames::Constants::MAIN_CAMERA_TAG));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = FIELD_OF_VIEW;
  camera->backgroundColor = looks::GroundColor();
  engine::VirtualCamera& vcam = BuildCameraRig(*camera);
  BuildLight();
  BuildGround();
  engine::Text* toast = BuildHud(vcam, withLabel);

  engine::GameObject* input = engine::GameObject::Create("GameInputManager");
  input->AddComponent<OrvelGames::Input::GameInputManager>()->vehicleLayerMask =
      geometry::VEHICLE_LAYER_MASK;
  engine::GameObject::Create("VehicleInputResolver")
      ->AddComponent<OrvelGames::Input::VehicleInputResolver>();
  auto* assistant = engine::GameObject::Create("PuzzleAssistant")->AddComponent<OrvelGames::Assist::PuzzleAssistant>();
  // Looked up once, while the scene is built, so the hand's template has to be registered before
  // that.
  assistant->hintHandPrefab = engine::PrefabRegistry::Find(templates::HINT_HAND);
  assistant->toast = toast;
  assistant->gameObject().AddComponent<OrvelGames::Assist::BoardUndo>();
  return vcam;
}

}  // namespace

void BuildLot(engine::GameObject& content, const LevelFile& level) {
  engine::GameObject* lot = engine::GameObject::Create("Lot", &content.transform());
  auto* renderer = lot->AddComponent<engine::MeshRenderer>();
  // The mesh is made for this level's size, unlike the ground, which is the same for each level.
  // As a child of the content, the lot moves and goes with it.
  renderer->SetMesh(looks::LotMesh(level.width, level.height));
  renderer->SetSharedMaterials(looks::LotMaterials());
  renderer->castShadows = false;
}

void BuildPuzzleScene() {
  BuildSceneObjects(true);
  // A level on its own has no first scene: the hint's hand needs the pop-up host it provides.
  auto* windows = OrvelGames::Systems::Orvel::GetSystem<OrvelGames::Systems::Windows::WindowSystem>();
  // Filled only when empty, so window templates that are already set stay as they are and a reload
  // of this scene does not register them again.
  if (windows->WindowPrefabs().empty()) windows->WindowPrefabs() = templates::RegisterWindowTemplates();
}

void BuildGameScene() {
  // Leaves out the plain label so that there are not two headings; the template's label gets the
  // camera inset in its place.
  engine::VirtualCamera& vcam = BuildSceneObjects(false);
  AddHudInset(vcam, templates::BuildLevelLabel());
  engine::GameObject* flow = engine::GameObject::Create("LevelFlow");
  // Created with the scene, before a level is spawned into it, so that the tutorial can be
  // listening when SpawnLevel sends its event.
  flow->AddComponent<LevelTutorial>();
  flow->AddComponent<LevelLog>();
}

engine::GameObject* SpawnLevel(const engine::Prefab& levelTemplate, const LevelFile& level, int levelNumber) {
  engine::GameObject* content = engine::Instantiate(levelTemplate);
  BuildLot(*content, level);
  if (auto* levelCam = engine::FindObjectOfType<OrvelGames::Cameras::LevelCam>()) {
    // The four corners share one type, so a swapped pair would still compile; keep the order top
    // right, top left, bottom right, bottom left.
    levelCam->SetMargins(Margin(level.margins.topRight), Margin(level.margins.topLeft),
                         Margin(level.margins.bottomRight), Margin(level.margins.bottomLeft));
  }
  for (auto* text : engine::FindObjectsOfType<engine::Text>()) {
    // A scene without the plain label, such as the one from BuildGameScene, has no text of this
    // name from BuildHud. Level 7 reads "关卡 7".
    if (text->name() == LEVEL_LABEL_NAME) text->SetText("关卡 " + std::to_string(levelNumber));
  }
  // Sent last, because listeners act on it at once: the camera frames the board with the margins
  // set above. The vehicles do not exist yet, which is why LevelTutorial waits a frame before
  // looking for one.
  OrvelGames::EventExtensions::Send(
      OrvelGames::Systems::Levels::Events::LevelLoadedEvent::Create(nullptr, nullptr));
  return content;
}

}  // namespace content::scenes
