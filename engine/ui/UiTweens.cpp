// UiTweens: getter / setter tweens over UI components, targeted at the component.
#include "engine/ui/UiTweens.hpp"

#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {

// Setters hold the component by pointer: a tween whose target is gone is never advanced again.
Tween ForUi(Tween tween, Object& target, bool realtime) {
  // The target is the component whose pointer the getter and setter hold, so the tween's life is
  // tied to the object it reads and writes.
  return tween.SetTarget(target).SetUpdate(UpdateType::Frame, realtime);
}

}  // namespace

Tween UiTweens::Fade(CanvasGroup& group, float to, const TweenDef& def) {
  // The lambdas outlive this call, so they capture a copy of the pointer.
  CanvasGroup* g = &group;
  return ForUi(Tweens::To([g] { return g->alpha(); }, [g](float v) { g->SetAlpha(v); }, to, def), group,
               def.realtime);
}

Tween UiTweens::Fade(CanvasGroup& group, float to, float duration) {
  // Only the duration is given; the remaining TweenDef fields keep their defaults.
  return Fade(group, to, TweenDef{.duration = duration});
}

Tween UiTweens::Fade(Graphic& graphic, float to, const TweenDef& def) {
  Graphic* g = &graphic;
  return ForUi(Tweens::To([g] { return g->alpha(); }, [g](float v) { g->SetAlpha(v); }, to, def), graphic,
               def.realtime);
}

Tween UiTweens::Fade(Graphic& graphic, float to, float duration) {
  return Fade(graphic, to, TweenDef{.duration = duration});
}

Tween UiTweens::ChangeColor(Graphic& graphic, const Color& to, const TweenDef& def) {
  Graphic* g = &graphic;
  // Every step writes the whole colour, so a Fade running on the same graphic competes with this
  // tween for the alpha.
  return ForUi(Tweens::To([g] { return g->color(); }, [g](const Color& c) { g->SetColor(c); }, to, def), graphic,
               def.realtime);
}

Tween UiTweens::ChangeColor(Graphic& graphic, const Color& to, float duration) {
  return ChangeColor(graphic, to, TweenDef{.duration = duration});
}

Tween UiTweens::MoveAnchored(RectTransform& rect, const Vector2& to, const TweenDef& def) {
  RectTransform* r = &rect;
  return ForUi(Tweens::To([r] { return r->anchoredPosition(); },
                          [r](const Vector2& p) { r->SetAnchoredPosition(p); }, to, def),
               rect, def.realtime);
}

Tween UiTweens::MoveAnchored(RectTransform& rect, const Vector2& to, float duration) {
  return MoveAnchored(rect, to, TweenDef{.duration = duration});
}

Tween UiTweens::CharacterSpacing(Text& text, float to, const TweenDef& def) {
  Text* t = &text;
  // The value is relative to the font size: going to 10 at an em of 40 pixels ends with 10 / 100 *
  // 40 = 4 extra pixels per character.
  return ForUi(Tweens::To([t] { return t->characterSpacing(); }, [t](float v) { t->SetCharacterSpacing(v); }, to,
                          def),
               text, def.realtime);
}

Tween UiTweens::CharacterSpacing(Text& text, float to, float duration) {
  return CharacterSpacing(text, to, TweenDef{.duration = duration});
}

Tween UiTweens::PunchScale(RectTransform& rect, const PunchDef& def) {
  // The punch is built on the transform and then retargeted to the RectTransform, so killing
  // tweens by that component finds it. The false keeps it on scaled time.
  return ForUi(Tweens::PunchScale(rect.transform(), def), rect, false);
}

}  // namespace engine
