// CanvasGroup: settings shared by a UI subtree. Alpha multiplies down the tree; a group that
// is not interactable switches off the selectables below it; one that does not block
// raycasts lets pointers pass through everything below it. A group that ignores parent
// groups starts the accumulation afresh. A disabled group has no effect.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class RectTransform;

class CanvasGroup : public Component {
 public:
  float alpha() const { return groupAlpha; }
  void SetAlpha(float value);
  bool interactable() const { return isInteractable; }
  void SetInteractable(bool value);
  bool blocksRaycasts() const { return blocks; }
  void SetBlocksRaycasts(bool value) { blocks = value; }
  bool ignoreParentGroups() const { return ignoreParents; }
  void SetIgnoreParentGroups(bool value);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Selectables below show their disabled tint when interactivity changes.
  void RefreshSelectables();

  float groupAlpha = 1.0f;
  bool isInteractable = true;
  bool blocks = true;
  bool ignoreParents = false;
  Ref<RectTransform> rect;
};

// What the groups above a point of the tree add up to.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  GroupState With(const CanvasGroup& group) const;
};

}  // namespace engine
