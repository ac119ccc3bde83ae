// Keyframe evaluation and the animator's states.
#include "engine/ui/Animator.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {
namespace {

// Plays keyframed clips by sampling each track at the current time and writing the result to a
// rect transform or graphic. Update advances the time and calls Evaluate, which binds each track
// of the current clip to its object, samples it and writes it. Bindings are shared by all states
// and keep the value found at first binding, which WriteDefaultValues restores. Smooth tracks use
// the curve below, which passes through p1 at t = 0 and p2 at t = 1, with p0 and p3 shaping the
// tangents.
Vector2 CatmullRom(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Walks down one name at a time and takes the first child that matches, without going back to try
// a sibling of the same name. Empty parts are skipped, so an empty path yields the root; a missing
// name yields null.
Transform* FindPath(Transform& root, const std::string& path) {
  Transform* node = &root;
  std::stringstream parts(path);
  std::string part;
  while (node != nullptr && std::getline(parts, part, '/')) {
    if (part.empty()) continue;
    Transform* next = nullptr;
    for (Transform* child : node->GetChildren()) {
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    }
    node = next;
  }
  return node;
}

}  // namespace

Vector2 AnimationTrack::Evaluate(float t, float clipLength, bool loop) const {
  if (keys.empty()) return Vector2(0.0f);
  if (keys.size() == 1 || t <= keys.front().time) {
    // A looping track with several keys goes on instead, because a time before its first key lies
    // on the closing segment.
    if (!loop || keys.size() == 1) return keys.front().value;
  }
  if (t >= keys.back().time && !loop) return keys.back().value;
  const std::size_t n = keys.size();
  // Segment i runs from key i to key i + 1; a looping clip adds the segment from the last key
  // back to the first at the clip's end.
  std::size_t i = 0;
  float start = 0.0f;
  float end = 0.0f;
  if (loop && (t >= keys.back().time || t < keys.front().time)) {
    i = n - 1;
    start = keys.back().time;
    // The first key is moved one clip length later so that the segment runs forward. With keys at
    // 0.2 and 0.8 in a clip of length 1, t = 0.1 becomes 1.1 on the segment 0.8 to 1.2, so u is
    // 0.75.
    end = keys.front().time + clipLength;
    if (t < keys.front().time) t += clipLength;
  } else {
    while (i + 2 < n && t >= keys[i + 1].time) ++i;
    start = keys[i].time;
    end = keys[i + 1].time;
  }
  // Two keys at the same time give a segment of no length; u = 1 then takes the later key and
  // avoids dividing by zero.
  const float u = end > start ? std::clamp((t - start) / (end - start), 0.0f, 1.0f) : 1.0f;
  // The curve asks for neighbours outside the key range. With four keys, index -1 wraps to key 3
  // when looping and is clamped to key 0 otherwise.
  auto at = [&](std::ptrdiff_t k) -> const Vector2& {
    const auto count = static_cast<std::ptrdiff_t>(n);
    if (loop) return keys[static_cast<std::size_t>(((k % count) + count) % count)].value;
    return keys[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(k, 0, count - 1))].value;
  };
  const auto k = static_cast<std::ptrdiff_t>(i);
  if (interpolation == KeyInterpolation::Linear) return at(k) + (at(k + 1) - at(k)) * u;
  return CatmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), u);
}

void Animator::AddState(const std::string& name, AnimationClip clip) {
  states[name] = std::move(clip);
  if (first.empty()) {
    first = name;
    current = name;
  }
  // Binding now records the defaults before this clip writes to them. A track whose object is not
  // found yet is tried again by Evaluate.
  for (const AnimationTrack& track : states[name].tracks) Bind(track);
}

void Animator::AddTrigger(const std::string& trigger, const std::string& state) { triggers[trigger] = state; }

void Animator::SetTrigger(const std::string& trigger) {
  const auto found = triggers.find(trigger);
  // The state is looked up here and not in AddTrigger, so a trigger may be added before its state.
  if (found == triggers.end() || !states.contains(found->second)) return;
  // Only the new clip's properties are written from now on; one that only the old clip animated
  // keeps its last value.
  current = found->second;
  time = 0.0f;
  Evaluate();
}

Animator::Binding* Animator::Bind(const AnimationTrack& track) {
  const auto key = std::make_pair(track.path, track.property);
  auto found = bindings.find(key);
  // Reusing the binding keeps the original default, since reading again would record an animated
  // value. If its rect is gone, the path is searched again and the default is read anew.
  if (found != bindings.end() && found->second.rect) return &found->second;
  Transform* node = FindPath(transform(), track.path);
  RectTransform* rect = node != nullptr ? RectTransform::Find(node->gameObject()) : nullptr;
  if (rect == nullptr) return nullptr;
  Binding& binding = bindings[key];
  binding.rect = rect;
  binding.property = track.property;
  binding.defaultValue = Read(*rect, track.property);
  // Map nodes do not move, so this pointer stays valid when more bindings are added.
  return &binding;
}

Vector2 Animator::Read(RectTransform& rect, AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::AnchoredPosition: return rect.anchoredPosition();
    case AnimatedProperty::Scale: return Vector2(rect.transform().localScale().x, 0.0f);
    case AnimatedProperty::RotationZ: return Vector2(rect.transform().localEulerAngles().z, 0.0f);
    case AnimatedProperty::GraphicAlpha: {
      const auto* graphic = rect.gameObject().GetComponent<Graphic>();
      // Without a graphic the alpha reads as 1, and Write does nothing for it.
      return Vector2(graphic != nullptr ? graphic->alpha() : 1.0f, 0.0f);
    }
  }
  return Vector2(0.0f);
}

void Animator::Write(RectTransform& rect, AnimatedProperty property, const Vector2& value) {
  switch (property) {
    case AnimatedProperty::AnchoredPosition: rect.SetAnchoredPosition(value); break;
    // One number drives the scale: 1.5 becomes (1.5, 1.5, 1).
    case AnimatedProperty::Scale: rect.transform().SetLocalScale(Vector3(value.x, value.x, 1.0f)); break;
    case AnimatedProperty::RotationZ: rect.transform().SetLocalEulerAngles({0.0f, 0.0f, value.x}); break;
    case AnimatedProperty::GraphicAlpha:
      if (auto* graphic = rect.gameObject().GetComponent<Graphic>()) graphic->SetAlpha(value.x);
      break;
  }
}

void Animator::WriteDefaultValues() {
  for (auto& [key, binding] : bindings) {
    if (binding.rect) Write(*binding.rect, binding.property, binding.defaultValue);
  }
  // The first state's clip is not applied here, so the defaults stand until the next Evaluate.
  current = first;
  time = 0.0f;
}

void Animator::Evaluate() {
  const auto found = states.find(current);
  if (found == states.end()) return;
  const AnimationClip& clip = found->second;
  // The lower bound keeps fmod from dividing by zero, which would give NaN.
  const float length = std::max(clip.length, 1e-4f);
  // At time 2.5 a clip of length 1 is sampled at 0.5 when looping and held at 1 otherwise; `time`
  // itself is not wrapped.
  const float t = clip.loop ? std::fmod(time, length) : std::min(time, length);
  for (const AnimationTrack& track : clip.tracks) {
    if (Binding* binding = Bind(track)) Write(*binding->rect, track.property, track.Evaluate(t, length, clip.loop));
  }
}

void Animator::Update() {
  time += Time::deltaTime() * playbackSpeed;
  Evaluate();
}

}  // namespace engine
