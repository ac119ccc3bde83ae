// Scripted finger paths played as pointer events.
#include "engine/input/ScriptedInput.hpp"

#include "engine/core/Time.hpp"
#include "engine/input/TouchGestures.hpp"

#include <algorithm>

namespace engine {
namespace {

// Slack for the clock, a sum of float frame times: a step due at 0.2 s ends on the frame
// whose clock reads 0.19999999.
constexpr double kTimeSlack = 1e-6;  // seconds

// Pointer ids of scripted fingers, far from any platform's.
constexpr int kFirstScriptedId = 1 << 24;
int nextScriptedId = kFirstScriptedId;

}  // namespace

Vector2 FingerPath::PositionAt(float t) const {
  Vector2 p = from;
  for (const FingerStep& s : steps) {
    if (t + kTimeSlack >= s.duration) {
      p += s.by;
      t -= s.duration;
    } else {
      p += s.by * (t / s.duration);
      break;
    }
  }
  return p;
}

ScriptedInput::Playing& ScriptedInput::NewSlot(const FingerPath& path) {
  // An ended last path makes room for the next one, its storage kept: the paths stay in
  // the order they were added (the order their fingers go down).
  Playing& slot = !paths.empty() && paths.back().ended ? paths.back() : paths.emplace_back();
  slot.down = false;
  slot.ended = false;
  slot.last = Vector2(0.0f);
  slot.path.at = std::max(path.at, 0.0f);
  slot.path.from = path.from;
  slot.path.id = path.id < 0 ? nextScriptedId++ : path.id;
  slot.path.mouse = path.mouse;
  return slot;
}

void ScriptedInput::Add(FingerPath path) {
  Playing& slot = NewSlot(path);
  slot.path.steps.assign(path.steps.begin(), path.steps.end());
  for (FingerStep& s : slot.path.steps) s.duration = std::max(s.duration, 0.0f);
}

void ScriptedInput::AddSwipe(const Vector2& from, const Vector2& by, float duration, float at) {
  Playing& slot = NewSlot(FingerPath{.at = at, .from = from});
  slot.path.steps.assign(1, FingerStep{.by = by, .duration = std::max(duration, 0.0f)});
}

bool ScriptedInput::done() const {
  return std::all_of(paths.begin(), paths.end(), [](const Playing& p) { return p.ended; });
}

void ScriptedInput::OnEnable() { TouchGestures::Instance().AddSource(*this); }

void ScriptedInput::OnDisable() {
  TouchGestures& gestures = TouchGestures::Instance();
  gestures.RemoveSource(*this);
  for (Playing& p : paths) {
    if (!p.down || p.ended) continue;
    gestures.Inject(PointerEvent{.phase = PointerPhase::Cancel, .id = p.path.id, .position = p.last, .mouse = p.path.mouse});
    p.ended = true;
  }
}

void ScriptedInput::PollPointers(std::vector<PointerEvent>& out) {
  clock = clock < 0.0 ? 0.0 : clock + Time::unscaledDeltaTime();
  for (Playing& p : paths) {
    if (p.ended || clock + kTimeSlack < p.path.at) continue;
    const int id = p.path.id;
    const bool mouse = p.path.mouse;
    if (!p.down) {
      p.down = true;
      p.last = p.path.from;
      out.push_back(PointerEvent{.phase = PointerPhase::Down, .id = id, .position = p.last, .mouse = mouse});
    }
    const auto t = static_cast<float>(clock - p.path.at);
    const Vector2 position = p.path.PositionAt(t);
    if (position != p.last) {
      p.last = position;
      out.push_back(PointerEvent{.phase = PointerPhase::Move, .id = id, .position = position, .mouse = mouse});
    }
    if (t + kTimeSlack >= p.path.duration()) {
      p.ended = true;
      out.push_back(PointerEvent{.phase = PointerPhase::Up, .id = id, .position = position, .mouse = mouse});
    }
  }
}

}  // namespace engine
