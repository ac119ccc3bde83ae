// InvisibleGraphic: a raycast target that draws nothing, for areas that must catch pointers
// (a full-screen input layer, a blocker behind a pop-up).
#pragma once

#include "engine/ui/Graphic.hpp"

namespace engine {

class InvisibleGraphic : public Graphic {
 public:
  void PopulateQuads(const UiBuildContext&, std::vector<UiLocalQuad>&) override {}
};

}  // namespace engine
