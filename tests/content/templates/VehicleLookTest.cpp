// A vehicle's looks from the moment it is built: before it has run a single frame every
// block's body shows the one colour the vehicle picked.
#include <gtest/gtest.h>

#include "content/registry.hpp"
#include "content/templates/TemplateNames.hpp"
#include "content/templates/VehicleBodyTint.hpp"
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
    const auto renderers = vehicle->GetComponentsInChildren<engine::MeshRenderer>();
    ASSERT_FALSE(renderers.empty());
    const auto& painted = renderers.back()->sharedMaterials();  // where the vehicle paints its colour
    const auto* tint = vehicle->GetComponent<VehicleBodyTint>();
    ASSERT_NE(tint, nullptr);
    ASSERT_FALSE(tint->bodies.empty());
    for (const auto& body : tint->bodies) {
      ASSERT_NE(body.Get(), nullptr);
      EXPECT_EQ(body->sharedMaterials()[slot], painted[slot]) << "attempt " << attempt;
    }
  }
}

}  // namespace
}  // namespace content
