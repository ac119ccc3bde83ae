// RoofSymbols: the colour-blind mode's marks on a vehicle. Each block gets a child decal on
// its roof with the symbol of the vehicle's body colour, shown while the mode is on, so two
// vehicles of different colours never look alike, whatever colours a player can tell apart.
// The decals are children of the block transforms, apart from the body's renderers.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

#include <vector>

namespace content {

class RoofSymbols : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  bool shown() const { return isShown; }

 private:
  void Show(bool on);

  std::vector<engine::Ref<engine::GameObject>> decals;
  bool isShown = false;
};

}  // namespace content
