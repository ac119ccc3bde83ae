// LayoutGroup: places the active children of its rectangle one after another, in a row or a
// column, each at its own size with `spacing` between them, every frame. A row starts at its
// left or right edge; a column starts at its top. Adding a child is all it takes to add a
// button to a row of buttons or a line to a list.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {

enum class LayoutDirection { LeftToRight, RightToLeft, TopToBottom };

class LayoutGroup final : public Component {
 public:
  LayoutDirection direction = LayoutDirection::LeftToRight;
  float spacing = 0.0f;  // layout units between neighbours
  float padding = 0.0f;  // layout units before the first child

  // Places the children now (otherwise done every frame).
  void Arrange();
  void LateUpdate() override { Arrange(); }
  void OnEnable() override { Arrange(); }
};

}  // namespace engine
