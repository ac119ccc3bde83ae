// Row and column placement of a rectangle's children.
#include "engine/ui/LayoutGroup.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

// Walks the children in order with a running offset, pinning each one's anchors and pivot to the
// starting edge. Both anchors coincide, so sizeDelta is the child's whole size. With padding 10,
// spacing 5 and a first child 100 wide, the second starts at 115.
void LayoutGroup::Arrange() {
  float offset = padding;
  for (Transform* child : transform().GetChildren()) {
    GameObject& object = child->gameObject();
    RectTransform* rect = object.activeSelf() ? RectTransform::Find(object) : nullptr;
    // Inactive children and those without a RectTransform take up no room and add no spacing.
    if (rect == nullptr) continue;
    const Vector2 size = rect->sizeDelta();
    switch (direction) {
      case LayoutDirection::LeftToRight:
        rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rect->SetPivot({0.0f, 0.5f});
        rect->SetAnchoredPosition({offset, 0.0f});
        offset += size.x + spacing;
        break;
      case LayoutDirection::RightToLeft:
        rect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
        rect->SetPivot({1.0f, 0.5f});
        rect->SetAnchoredPosition({-offset, 0.0f});
        offset += size.x + spacing;
        break;
      case LayoutDirection::TopToBottom:
        rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetAnchoredPosition({0.0f, -offset});
        offset += size.y + spacing;
        break;
    }
  }
}

}  // namespace engine
