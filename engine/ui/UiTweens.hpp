// UiTweens: tweens of UI components. Each has its component as target, so Tweens::Kill(component)
// stops it and it stops by itself when the component is destroyed, and each advances once per
// frame by the frame's delta (UpdateType::Frame; def.realtime still chooses unscaled time).
//
//   UiTweens::Fade(*group, 0.0f, 0.25f).OnComplete([this] { panel->SetActive(false); });
//   UiTweens::PunchScale(*badge, PunchDef{.punch = Vector3(0.2f), .duration = 0.3f});
#pragma once

#include "engine/math/Color.hpp"
#include "engine/math/Math.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenDef.hpp"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Text;

class UiTweens {
 public:
  // The group's alpha.
  static Tween Fade(CanvasGroup& group, float to, const TweenDef& def);
  static Tween Fade(CanvasGroup& group, float to, float duration);
  // The graphic's own alpha (an image's, a text's), its colour kept.
  static Tween Fade(Graphic& graphic, float to, const TweenDef& def);
  static Tween Fade(Graphic& graphic, float to, float duration);
  // The graphic's colour, alpha included.
  static Tween ChangeColor(Graphic& graphic, const Color& to, const TweenDef& def);
  static Tween ChangeColor(Graphic& graphic, const Color& to, float duration);
  static Tween MoveAnchored(RectTransform& rect, const Vector2& to, const TweenDef& def);
  static Tween MoveAnchored(RectTransform& rect, const Vector2& to, float duration);
  // In hundredths of an em, as Text::characterSpacing.
  static Tween CharacterSpacing(Text& text, float to, const TweenDef& def);
  static Tween CharacterSpacing(Text& text, float to, float duration);
  // A punch of the rectangle's scale, ending at the scale it had when it started.
  static Tween PunchScale(RectTransform& rect, const PunchDef& def);
};

}  // namespace engine
