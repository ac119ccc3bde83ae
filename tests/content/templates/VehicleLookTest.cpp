// A vehicle's looks from the moment it is built: before it has run a single frame every
// block's body shows the one colour the vehicle picked.
#include <gtest/gtest.h>

#include "content/registry.hpp"
#include "content/templates/TemplateNames.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "tests/support/World.hpp"

namespace content {
namespace {

TEST(VehicleLook, EveryBlockShowsTheBodyColourFromTheFirstFrame) {
  engine::testing::World world;
  RegisterTemplates();
  for (int attempt = 0; attempt < 20; ++attempt) {
    engine::GameObject* vehicle = engine::Instantiate(*engine::PrefabRegistry::Find(templates::VehicleName(4)));
    const auto* block = vehicle->GetComponent<OrvelGames::Vehicle::BlockVehicle>();
    const auto slot = static_cast<std::size_t>(block->vehicleBodyMaterialIndex);
    std::vector<engine::MeshRenderer*> bodies;
    for (auto* renderer : vehicle->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (renderer->gameObject().name() == "Body") bodies.push_back(renderer);
    }
    ASSERT_EQ(bodies.size(), 4u);
    for (auto* body : bodies) {
      EXPECT_EQ(body->sharedMaterials()[slot], bodies.back()->sharedMaterials()[slot]) << "attempt " << attempt;
    }
  }
}

}  // namespace
}  // namespace content
