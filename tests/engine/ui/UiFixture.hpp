// Shared set-up of the UI tests: a headless world, canvases, images and scripted pointers.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {

// Gives UI tests a running world, short builders for canvases and images, and pointer input that
// takes effect when the world steps. The world sits in a base of its own, so it is constructed
// before the members of a derived fixture, whose initialisers already create objects in it. Tests
// queue pointers, step, and then look at component state, at the quads of the draw list, or at the
// log of a Recorder.
struct WorldBase {
  World world;
};

class UiTest : public WorldBase, public ::testing::Test {
 protected:
  Canvas& MakeCanvas(const std::string& name = "canvas", int sortingOrder = 0) {
    auto* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return *canvas;
  }
  // A point-anchored image centred on `centre` (units from the parent's centre).
  Image& MakeImage(RectTransform& parent, const std::string& name, const Vector2& centre = {0, 0},
                   const Vector2& size = {100, 100}) {
    RectTransform& rect = RectTransform::Create(name, &parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return *rect.gameObject().AddComponent<Image>();
  }

  // Queues the event without stepping, so nothing reacts until the caller runs world.Step(). The
  // phases of one gesture must use the same id.
  void Pointer(PointerPhase phase, const Vector2& at, int id = 1) {
    world.platform().QueuePointer({.phase = phase, .id = id, .position = at});
  }
  // Press and release go into separate frames, so a tap costs two steps and its click has been
  // handled on return.
  void Tap(const Vector2& at, int id = 1) {
    Pointer(PointerPhase::Down, at, id);
    world.Step();
    Pointer(PointerPhase::Up, at, id);
    world.Step();
  }

  // Quads of the draw list made by one graphic.
  std::vector<UiQuad> QuadsOf(const Graphic& graphic) {
    // The draw list is rebuilt on each call and the matching quads are copied out, so a result
    // shows the state at the time of the call. A graphic that draws nothing gives an empty vector.
    std::vector<UiQuad> out;
    for (const UiQuad& q : CanvasSystem::Get().BuildDrawList().quads) {
      if (q.source == graphic.GetInstanceID()) out.push_back(q);
    }
    return out;
  }

  Vector2 centre() const { return {540.0f, 960.0f}; }  // of the 1080 x 1920 test screen
};

// Records the pointer events it receives as "<label>.<event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // The log is borrowed and must outlive the recorder. Several recorders can write to one log,
  // which then shows the order of events between them.
  explicit Recorder(std::string label, std::vector<std::string>* log) : label(std::move(label)), log(log) {}

  void OnPointerDown(const PointerEventData& d) override { Note("Down", d); }
  void OnPointerUp(const PointerEventData& d) override { Note("Up", d); }
  void OnPointerClick(const PointerEventData& d) override { Note("Click", d); }
  void OnBeginDrag(const PointerEventData& d) override { Note("BeginDrag", d); }
  void OnDrag(const PointerEventData& d) override { Note("Drag", d); }
  void OnEndDrag(const PointerEventData& d) override { Note("EndDrag", d); }

  // Full event data in order of arrival, for checks that the text in the log cannot make.
  std::vector<PointerEventData> received;

 private:
  // Writes both records together, so the entries of one recorder in the log match its received
  // list in order. A label "a" gives "a.Down" on a press.
  void Note(const char* what, const PointerEventData& d) {
    log->push_back(label + "." + what);
    received.push_back(d);
  }
  std::string label;
  std::vector<std::string>* log;
};

}  // namespace engine::testing
