// Animator: plays keyframed clips on the rect transforms of its object's tree. A clip has
// tracks, each animating one property of one object found by its path of names below the
// animator ("Hand", "Hand/Finger"; empty for the animator's own object). States are named
// clips; triggers move to a state. Time advances by the frame's scaled delta times `speed`;
// a looping clip wraps, a non-looping one holds its last frame.
//
//   animator->AddState("Idle", {});
//   animator->AddState("Eight", eightClip);
//   animator->AddTrigger("Hand", "Eight");
//   animator->SetTrigger("Hand");
//
// The values a track's property had when the animator first bound it are its defaults;
// WriteDefaultValues puts them back and returns to the first state.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"

#include <map>
#include <string>
#include <vector>

namespace engine {

class RectTransform;

enum class AnimatedProperty { AnchoredPosition, Scale, RotationZ, GraphicAlpha };

// How values between keys are found: straight lines, or a Catmull-Rom curve through the keys
// (a looping clip's curve closes smoothly on itself).
enum class KeyInterpolation { Linear, Smooth };

struct Keyframe {
  float time = 0.0f;  // seconds from the clip's start
  Vector2 value{0.0f};  // x, y for positions; x alone for scale, rotation (degrees) and alpha
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::AnchoredPosition;
  std::vector<Keyframe> keys;  // in time order
  KeyInterpolation interpolation = KeyInterpolation::Linear;

  Vector2 Evaluate(float time, float clipLength, bool loop) const;
};

struct AnimationClip {
  float length = 1.0f;  // seconds
  bool loop = true;
  std::vector<AnimationTrack> tracks;
};

class Animator final : public Component {
 public:
  float speed() const { return playbackSpeed; }
  void SetSpeed(float value) { playbackSpeed = value; }

  // The first state added is the one played at start and after WriteDefaultValues.
  void AddState(const std::string& name, AnimationClip clip);
  void AddTrigger(const std::string& trigger, const std::string& state);
  // Moves to the trigger's state from its start; unknown triggers do nothing.
  void SetTrigger(const std::string& trigger);

  const std::string& currentState() const { return current; }
  float stateTime() const { return time; }

  void WriteDefaultValues();
  // Applies the current state at its current time (also done every frame).
  void Evaluate();

  void Update() override;

 private:
  struct Binding {
    Ref<RectTransform> rect;
    AnimatedProperty property = AnimatedProperty::AnchoredPosition;
    Vector2 defaultValue{0.0f};
  };

  Binding* Bind(const AnimationTrack& track);
  static Vector2 Read(RectTransform& rect, AnimatedProperty property);
  static void Write(RectTransform& rect, AnimatedProperty property, const Vector2& value);

  std::map<std::string, AnimationClip> states;
  std::map<std::string, std::string> triggers;
  std::map<std::pair<std::string, AnimatedProperty>, Binding> bindings;
  std::string first;
  std::string current;
  float time = 0.0f;
  float playbackSpeed = 1.0f;
};

}  // namespace engine
