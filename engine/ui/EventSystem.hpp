// EventSystem: routes the frame's pointer events to the UI: those TouchGestures processed, so
// injected and scripted pointers reach the UI as the platform's do. Each pointer event is hit
// against the graphics of every root canvas, top-most first (canvas order, then hierarchy
// order); only raycast targets count, and not those under a canvas group that does not block
// raycasts. The event goes to the first object, from the hit object up through its parents,
// with an active and enabled component implementing the handler:
//   down   pointer down, to the down handler under the pointer
//   up     to the up handler found when the pointer went down
//   click  on release over the same click handler as at the press, unless a drag began
//   drag   begin once the pointer moved dragThreshold pixels from the press (or at once for
//          handlers that do not use the threshold), then every move, end on release
// Moves of one pointer within a frame are merged into the last one. A cancelled pointer gets
// up and end drag but no click.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/math/Math.hpp"

#include <vector>

namespace engine {

class GameObject;
struct PointerEvent;
struct PointerEventData;

class EventSystem final : public Subsystem {
 public:
  static EventSystem& current();

  // Makes sure TouchGestures exists first, so it has this frame's events when these run.
  EventSystem();

  // Pixels a pointer must move from its press before a drag begins.
  float dragThreshold() const { return threshold; }
  void SetDragThreshold(float pixels) { threshold = pixels < 0.0f ? 0.0f : pixels; }

  // Whether this pointer's latest event (this frame or earlier, until a touch has ended)
  // landed on a raycast target. Unknown pointers are not over the UI.
  bool IsPointerOverUI(int pointerId) const;
  // The object of the top-most raycast target under a screen point, laid out now; or null.
  GameObject* Raycast(const Vector2& screen);

  void OnPlatformEvents(const PlatformEvents& events) override;

 private:
  struct Pointer {
    int id = 0;
    bool mouse = false;
    bool pressed = false;
    bool ended = false;  // a touch that went up; forgotten at the next frame
    bool over = false;
    bool dragging = false;
    bool clickCancelled = false;
    bool useThreshold = true;
    Vector2 position{0.0f};
    Vector2 pressPosition{0.0f};
    Ref<GameObject> upTarget;
    Ref<GameObject> clickTarget;
    Ref<GameObject> dragTarget;
  };

  Pointer& StateOf(const PointerEvent& e);
  void Process(const PointerEvent& e);
  void Press(Pointer& p, const Vector2& at);
  void Move(Pointer& p, const Vector2& at);
  void Release(Pointer& p, const Vector2& at, bool allowClick);
  GameObject* HitAt(Pointer& p, const Vector2& at);
  PointerEventData DataFor(const Pointer& p, const Vector2& delta, GameObject* hit) const;

  std::vector<Pointer> pointers;
  float threshold = 10.0f;
};

}  // namespace engine
