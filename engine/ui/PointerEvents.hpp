// Pointer events of the UI and the handler interfaces that receive them. A component takes
// an event by deriving from its interface; the EventSystem finds handlers with dynamic_cast.
#pragma once

#include "engine/math/Math.hpp"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  bool mouse = false;
  Vector2 position{0.0f};       // screen pixels, origin bottom left
  Vector2 delta{0.0f};          // movement since this pointer's previous event
  Vector2 pressPosition{0.0f};  // where the pointer went down
  // Object of the top-most raycast target under `position`, or null; valid during the call.
  GameObject* hit = nullptr;
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that took the pointer down, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Down and up over the same handler, with no drag in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
  // False: dragging starts with the first movement instead of after the drag threshold.
  virtual bool UsesDragThreshold() const { return true; }
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
