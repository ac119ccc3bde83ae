// Roof symbols: one decal per block, for the body colour the vehicle got.
#include "content/templates/RoofSymbols.hpp"

#include "content/templates/Looks.hpp"

#include "game/core/AccessibilitySystem.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/render/MeshRenderer.hpp"

namespace content {

using OrvelGames::Systems::Accessibility::AccessibilitySystem;

// Gives each block a roof decal for the vehicle's colour, then keeps the decals in step with the
// colour-blind setting. Start reads the blocks and the colour index once, so later changes to
// either are not followed. Update compares the setting with isShown each frame and calls Show only
// when they differ.
void RoofSymbols::Start() {
  const auto* vehicle = GetComponent<OrvelGames::Vehicle::BlockVehicle>();
  if (vehicle == nullptr) return;
  const int length = static_cast<int>(vehicle->Blocks.size());
  for (int i = 0; i < length; ++i) {
    engine::Transform* block = vehicle->Blocks[static_cast<std::size_t>(i)].Get();
    if (block == nullptr) continue;
    engine::GameObject* decal = engine::GameObject::Create("RoofSymbol", block);
    auto* renderer = decal->AddComponent<engine::MeshRenderer>();
    decal->transform().SetLocalPosition({0.0f, 0.0f, looks::RoofSymbolPlace(i, length)});
    renderer->SetMesh(looks::RoofSymbolMesh(vehicle->BodyColorIndex()));
    renderer->SetSharedMaterials(looks::RoofSymbolMaterials());
    renderer->castShadows = false;
    decals.emplace_back(decal);
  }
  isShown = true;
  Show(AccessibilitySystem::ColorBlindModeOn());
}

void RoofSymbols::Update() {
  const bool on = AccessibilitySystem::ColorBlindModeOn();
  if (on != isShown) Show(on);
}

void RoofSymbols::Show(bool on) {
  isShown = on;
  for (const auto& decal : decals) {
    // A decal may be gone before this component is; its reference then yields null and is passed
    // over.
    if (engine::GameObject* object = decal.Get()) object->SetActive(on);
  }
}

}  // namespace content
