// Pointer routing: hit, handler search up the hierarchy, press / click / drag bookkeeping.
#include "engine/ui/EventSystem.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Platform.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/ui/CanvasSystem.hpp"
#include "engine/ui/PointerEvents.hpp"

#include <algorithm>

namespace engine {
namespace {

template <class H>
bool HasHandler(const GameObject& object) {
  for (const auto& c : object.GetAllComponents()) {
    if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()) != nullptr) return true;
  }
  return false;
}

// Climbs from `from` to the scene root and returns the nearest object that handles at least one of
// the listed interfaces. A null start, as when nothing was hit, gives null.
template <class... H>
GameObject* FindHandler(GameObject* from) {
  for (Transform* t = from != nullptr ? &from->transform() : nullptr; t != nullptr; t = t->parent()) {
    if ((HasHandler<H>(t->gameObject()) || ...)) return &t->gameObject();
  }
  return nullptr;
}

bool UsesThreshold(GameObject* target) {
  if (target == nullptr) return true;
  for (const auto& c : target->GetAllComponents()) {
    const auto* drag = dynamic_cast<const IDragHandler*>(c.get());
    // One active drag handler that opts out is enough to drop the threshold for the whole object.
    if (drag != nullptr && c->isActiveAndEnabled() && !drag->UsesDragThreshold()) return false;
  }
  return true;
}

// Calls `call` on every active, enabled component of `target` that implements H. Handlers
// may change the UI, so the next hit lays it out again.
template <class H, class F>
void Send(GameObject* target, F&& call) {
  if (target == nullptr) return;
  // The handlers are collected before any is called, because a call may add or destroy components
  // and so upset a loop over the object's own list. The Refs let the loop below skip those that an
  // earlier handler destroyed or disabled.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->GetAllComponents()) {
    if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()) != nullptr) handlers.emplace_back(c.get());
  }
  bool called = false;
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    call(*dynamic_cast<H*>(c));
    called = true;
  }
  if (called) CanvasSystem::Get().Invalidate();
}

}  // namespace

EventSystem& EventSystem::current() { return Engine::Instance().Get<EventSystem>(); }

// Subsystems see the frame's events in the order they were created.
EventSystem::EventSystem() {
  TouchGestures::Instance();
  pointers.reserve(kReservedInputEvents);
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
  for (const Pointer& p : pointers) {
    if (p.id == pointerId) return p.over;
  }
  return false;
}

GameObject* EventSystem::Raycast(const Vector2& screen) {
  CanvasSystem& canvases = CanvasSystem::Get();
  // Forces a layout, unlike HitAt(), which reuses this frame's layout while it is not stale.
  canvases.Refresh();
  return canvases.Raycast(screen);
}

void EventSystem::OnPlatformEvents(const PlatformEvents&) {
  // Ended touches are dropped a frame late, so IsPointerOverUI() still answers for them during the
  // frame in which they went up.
  std::erase_if(pointers, [](const Pointer& p) { return p.ended; });
  const std::vector<PointerEvent>& list = TouchGestures::Instance().pointerEvents();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const PointerEvent& e = list[i];
    if (e.phase == PointerPhase::Move) {
      bool mergedIntoLater = false;
      // Only the pointer's next event decides. In Move, Move, Up the first Move is skipped; in
      // Move, Down, Move both are kept. A skipped Move leaves p.position alone, so the later delta
      // covers the whole distance.
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        if (list[j].id != e.id) continue;
        mergedIntoLater = list[j].phase == PointerPhase::Move;
        break;
      }
      if (mergedIntoLater) continue;
    }
    Process(e);
  }
}

EventSystem::Pointer& EventSystem::StateOf(const PointerEvent& e) {
  for (Pointer& p : pointers) {
    if (p.id == e.id) return p;
  }
  Pointer& p = pointers.emplace_back();
  p.id = e.id;
  p.mouse = e.mouse;
  // Starting at the event's own position gives a new pointer a first delta of zero.
  p.position = e.position;
  return p;
}

void EventSystem::Process(const PointerEvent& e) {
  Pointer& p = StateOf(e);
  // An id that goes up and down again within one frame carries on in the same entry, which must
  // then survive the next cleanup.
  p.ended = false;
  switch (e.phase) {
    case PointerPhase::Down:
      Press(p, e.position);
      break;
    case PointerPhase::Move:
      Move(p, e.position);
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (p.pressed) {
        Release(p, e.position, e.phase == PointerPhase::Up);
      } else {
        // An up without a press reaches no handler; it only updates the position and whether the
        // pointer is over the UI.
        p.position = e.position;
        HitAt(p, e.position);
      }
      // The mouse still exists after its button goes up, so its entry stays.
      p.ended = !p.mouse;
      break;
  }
}

GameObject* EventSystem::HitAt(Pointer& p, const Vector2& at) {
  GameObject* hit = CanvasSystem::Get().Raycast(at);
  p.over = hit != nullptr;
  return hit;
}

PointerEventData EventSystem::DataFor(const Pointer& p, const Vector2& delta, GameObject* hit) const {
  PointerEventData data;
  data.pointerId = p.id;
  data.mouse = p.mouse;
  data.position = p.position;
  data.delta = delta;
  data.pressPosition = p.pressPosition;
  data.hit = hit;
  data.dragging = p.dragging;
  return data;
}

void EventSystem::Press(Pointer& p, const Vector2& at) {
  // A second down without an up first closes the old press, so its up and end drag handlers still
  // run, but without a click.
  if (p.pressed) Release(p, p.position, false);
  GameObject* hit = HitAt(p, at);
  p.pressed = true;
  p.dragging = false;
  p.clickCancelled = false;
  p.position = at;
  p.pressPosition = at;
  GameObject* downTarget = FindHandler<IPointerDownHandler>(hit);
  // All targets are looked up before the down handler runs, since that handler may change the
  // hierarchy. They are kept as Refs and read as null once destroyed.
  p.upTarget = FindHandler<IPointerUpHandler>(hit);
  p.clickTarget = FindHandler<IPointerClickHandler>(hit);
  p.dragTarget = FindHandler<IBeginDragHandler, IDragHandler, IEndDragHandler>(hit);
  p.useThreshold = UsesThreshold(p.dragTarget.Get());
  const PointerEventData data = DataFor(p, Vector2(0.0f), hit);
  Send<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(Pointer& p, const Vector2& at) {
  const Vector2 delta = at - p.position;
  p.position = at;
  // Held as a Ref because the begin drag handler may destroy the object before the drag data is
  // built.
  const Ref<GameObject> hit = HitAt(p, at);
  if (!p.pressed || !p.dragTarget) return;
  // With the default threshold of 10, a press at (100, 100) moved to (106, 108) has gone exactly
  // 10 pixels and starts the drag.
  if (!p.dragging && (!p.useThreshold || glm::length(at - p.pressPosition) >= threshold)) {
    p.dragging = true;
    // Stays set until the next press, so dragging back onto the click target does not click.
    p.clickCancelled = true;
    const PointerEventData data = DataFor(p, delta, hit.Get());
    Send<IBeginDragHandler>(p.dragTarget.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
  }
  // Not an else: the move that begins a drag also sends its first OnDrag, with the same delta.
  if (p.dragging) {
    const PointerEventData data = DataFor(p, delta, hit.Get());
    Send<IDragHandler>(p.dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
  }
}

void EventSystem::Release(Pointer& p, const Vector2& at, bool allowClick) {
  const Vector2 delta = at - p.position;
  p.position = at;
  const Ref<GameObject> hit = HitAt(p, at);
  const Ref<GameObject> clickUnder = FindHandler<IPointerClickHandler>(hit.Get());
  // The press is over before any handler runs, so a handler may start a new one.
  const Ref<GameObject> upTarget = p.upTarget;
  const Ref<GameObject> clickTarget = p.clickTarget;
  const Ref<GameObject> dragTarget = p.dragTarget;
  // A click needs a real up, no drag since the press, a target that still exists, and the same
  // click handler found under the release point. The hit graphic itself may differ, for example a
  // button's label at the press and its background at the release.
  const bool click = allowClick && !p.clickCancelled && clickTarget && clickUnder.Get() == clickTarget.Get();
  const bool wasDragging = p.dragging;
  // Built before the state is reset, so handlers of this release still see `dragging` as it was.
  PointerEventData data = DataFor(p, delta, hit.Get());
  p.pressed = false;
  p.dragging = false;
  p.upTarget = nullptr;
  p.clickTarget = nullptr;
  p.dragTarget = nullptr;

  Send<IPointerUpHandler>(upTarget.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (click) {
    // Read again through the Ref, because an earlier handler may have destroyed the object.
    data.hit = hit.Get();
    Send<IPointerClickHandler>(clickTarget.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (wasDragging) {
    data.hit = hit.Get();
    Send<IEndDragHandler>(dragTarget.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
}

}  // namespace engine
