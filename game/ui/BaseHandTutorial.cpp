// The hands' first-touch dismissal, fades and their three animations.
#include "game/ui/BaseHandTutorial.hpp"

#include "engine/pool/ObjectPool.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/events/TutorialEvents.hpp"
#include "game/flow/GameStateSystem.hpp"

namespace OrvelGames::Systems::Tutorial {
namespace {

using EventSystem::EventManager;

// Runs a tutorial hand from its fade-in through a looping animation to its fade-out and return to
// the object pool. BaseWindow's appear sequence ends in OnAppearingComplete, which fades the
// canvas group in and then starts the loop through PlayAnimation. The concrete hands build one
// round in PlayTutorialAnimation, and the tap and swipe hands call it again when the round
// completes. The window fades and the rounds carry the hand rectangle as target, which is how
// KillHandTweens ends them. Dismiss has to stop the routines and those tweens before it starts the
// disappear sequence.
engine::TweenDef Frame(float duration, engine::Ease ease = engine::Ease::Linear) {
  return {.duration = duration, .ease = ease, .update = engine::UpdateType::Frame};
}

}  // namespace

void BaseHandTutorial::KillHandTweens() {
  if (handRectTransform) engine::Tweens::Kill(*handRectTransform);
}

void BaseHandTutorial::Initialize() {
  BaseWindow::Initialize();
  // SetDefaults is virtual, so this also puts the concrete hand's own parts into their starting
  // state.
  SetDefaults();
  EventManager::RegisterHandler<&BaseHandTutorial::OnLevelLoaded>(this);
  EventManager::RegisterHandler<&BaseHandTutorial::OnLevelUnloaded>(this);
  // Listening from the start (a hand that is not up ignores the first input), so a hand that
  // first appears later in a level, for a hint, registers nothing then.
  EventManager::RegisterHandler<&BaseHandTutorial::OnFirstInput>(this);
}

void BaseHandTutorial::OnDestroy() {
  BaseWindow::OnDestroy();
  EventManager::UnregisterHandler<&BaseHandTutorial::OnLevelLoaded>(this);
  EventManager::UnregisterHandler<&BaseHandTutorial::OnLevelUnloaded>(this);
  // A destroyed hand must not be called by a later first touch.
  EventManager::UnregisterHandler<&BaseHandTutorial::OnFirstInput>(this);
}

void BaseHandTutorial::OnLevelLoaded(const Levels::Events::LevelLoadedEvent&) {
  // Needed again after a level change, because OnLevelUnloaded takes the handler away.
  EventManager::RegisterHandler<&BaseHandTutorial::OnFirstInput>(this);
}

void BaseHandTutorial::OnLevelUnloaded(const Levels::Events::LevelUnloadedEvent&) {
  EventManager::UnregisterHandler<&BaseHandTutorial::OnFirstInput>(this);
}

void BaseHandTutorial::OnPreAppear() {
  BaseWindow::OnPreAppear();
  // A dismissed hand has dropped this handler in OnFirstInput, so a pooled hand that appears again
  // has to register anew.
  EventManager::RegisterHandler<&BaseHandTutorial::OnFirstInput>(this);
}

// A touch before the hand is visible leaves the handler registered, so it still reacts to a later
// first input. IsVisible turns true just before OnAppearingComplete runs.
void BaseHandTutorial::OnFirstInput(const Input::FirstInputEvent&) {
  if (!IsVisible()) return;
  Dismiss();
  if (startsGame) Orvel::GetSystem<GameStates::GameStateSystem>()->StartGame();
  EventManager::UnregisterHandler<&BaseHandTutorial::OnFirstInput>(this);
}

void BaseHandTutorial::Dismiss() {
  // Stopping the routines again would cut the disappearance short and leave it unfinished.
  if (IsDisappearing()) return;
  // The fade-in's completion would start the loop again, and the loop stops every routine.
  StopAllRoutines();
  KillHandTweens();
  // The object must stay active: with true, BaseWindow would deactivate it right after
  // OnDisappearingComplete, while the fade started there is still running.
  Disappear(std::nullopt, std::nullopt, false);
}

// Without a canvas group or a hand rectangle the event is still sent, but neither the fade nor the
// loop starts.
void BaseHandTutorial::OnAppearingComplete() {
  EventExtensions::Send(TutorialAppearingCompletedEvent::Create());
  auto* group = CanvasGroup();
  if (group == nullptr || !handRectTransform) return;
  // Alpha rises from the 0 that SetDefaults left. The fade has the hand rectangle as target so
  // that KillHandTweens finds it too.
  engine::UiTweens::Fade(*group, 1.0f, Frame(FADE_DURATION))
      .SetTarget(*handRectTransform)
      .OnComplete([this] { PlayAnimation(true, false); });
}

// The disappear sequence does not wait for this fade: IsDisappearing and IsVisible are already
// false when it begins. The hand goes back to the pool only when the fade completes, with its
// defaults restored first.
void BaseHandTutorial::OnDisappearingComplete() {
  KillHandTweens();
  auto* group = CanvasGroup();
  if (group == nullptr || !handRectTransform) return;
  engine::UiTweens::Fade(*group, 0.0f, Frame(FADE_DURATION)).SetTarget(*handRectTransform).OnComplete([this] {
    SetDefaults();
    engine::ObjectPool::Instance().Despawn(&gameObject());
  });
}

void BaseHandTutorial::OnSpawned() {
  // Tweens go before the defaults, or one still running could overwrite the values just reset.
  KillHandTweens();
  SetDefaults();
}

void BaseHandTutorial::OnDespawned() {
  KillHandTweens();
  SetDefaults();
}

void BaseHandTutorial::SetDefaults() {
  if (auto* group = CanvasGroup()) group->SetAlpha(0.0f);
}

void BaseHandTutorial::PlayAnimation(bool isFirst, bool delay) {
  // Leaves at most one PlayAfter waiting. It stops this window's other routines as well, so call
  // it only once the appear sequence is over, as the fade-in's completion does.
  StopAllRoutines();
  StartRoutine(PlayAfter(delay ? delayBetweenLoops : 0.0f, isFirst));
}

engine::Routine BaseHandTutorial::PlayAfter(float seconds, bool isFirst) {
  co_await engine::WaitForSeconds{seconds};
  PlayTutorialAnimation(isFirst);
}

void TapHandTutorial::SetDefaults() {
  BaseHandTutorial::SetDefaults();
  if (tapRectTransform) tapRectTransform->transform().SetLocalScale(engine::Vector3(0.0f));
}

// With the default duration of 1 s the first round lasts 0.15 + 1 + 1 + 0.25 = 2.4 s; later rounds
// add the 0.5 s loop delay and last 2.9 s.
void TapHandTutorial::PlayTutorialAnimation(bool isFirst) {
  KillHandTweens();
  if (!handRectTransform || !handImage || !tapRectTransform || !tapImage) return;
  engine::Transform& hand = handRectTransform->transform();
  engine::Transform& ring = tapRectTransform->transform();
  engine::Image* ringImage = tapImage.Get();
  // The previous round left the ring at full size.
  ring.SetLocalScale(engine::Vector3(0.0f));
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  sequence.SetTarget(*handRectTransform).SetUpdate(engine::UpdateType::Frame);
  // If the window's rectangle already sits at (0, 0), this move shows nothing and serves as the
  // pause between rounds, while the hand is faded out.
  if (!isFirst) sequence.Append(engine::UiTweens::MoveAnchored(*RectTransform(), {0.0f, 0.0f}, Frame(DelayBetweenLoops())));
  sequence.Append(engine::UiTweens::Fade(*handImage, 1.0f, Frame(0.15f)));
  sequence.Append(engine::Tweens::Scale(hand, engine::Vector3(0.8f), Frame(Duration(), Ease()))
                      .OnComplete([ringImage] { engine::UiTweens::Fade(*ringImage, 1.0f, Frame(0.15f)); }));
  sequence.Append(engine::Tweens::Scale(hand, engine::Vector3(1.0f), Frame(Duration(), Ease())));
  // Joined to the hand's return to full size, so both start together. At 0.8 of the duration the
  // ring is full after 0.8 s of the hand's 1 s, and then fades out.
  sequence.Join(engine::Tweens::Scale(ring, engine::Vector3(1.0f), Frame(Duration() * 0.8f, Ease()))
                    .OnComplete([ringImage] { engine::UiTweens::Fade(*ringImage, 0.0f, Frame(0.25f)); }));
  sequence.Append(engine::UiTweens::Fade(*handImage, 0.0f, Frame(0.25f)));
  // Each round is a fresh call, so a changed duration or delay takes effect from the next one.
  sequence.OnComplete([this] { PlayTutorialAnimation(false); });
}

void SwipeHandTutorial::SetDefaults() {
  BaseHandTutorial::SetDefaults();
  if (handRectTransform) handRectTransform->SetAnchoredPosition({0.0f, 0.0f});
}

// The first round starts at the centre and needs half the duration to reach rightTo, 200 units in
// 0.5 s by default. The sweep to leftTo then covers 360 units in 1 s, and later rounds sweep back
// from there. The hand image is not faded out between rounds.
void SwipeHandTutorial::PlayTutorialAnimation(bool isFirst) {
  KillHandTweens();
  if (!handRectTransform || !handImage) return;
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  sequence.SetTarget(*handRectTransform).SetUpdate(engine::UpdateType::Frame);
  float first = Duration();
  if (isFirst) {
    handRectTransform->SetAnchoredPosition({0.0f, 0.0f});
    sequence.Append(engine::UiTweens::Fade(*handImage, 1.0f, Frame(0.15f)));
    first = Duration() * 0.5f;
    sequence.Join(engine::UiTweens::MoveAnchored(*handRectTransform, rightTo, Frame(first, Ease())));
  } else {
    sequence.Append(engine::UiTweens::MoveAnchored(*handRectTransform, rightTo, Frame(first, Ease())));
  }
  sequence.Append(engine::UiTweens::MoveAnchored(*handRectTransform, leftTo, Frame(Duration(), Ease())));
  sequence.OnComplete([this] { PlayTutorialAnimation(false); });
}

engine::Animator* EightSlideHandTutorial::animator() {
  if (!_animator) _animator = GetComponentInChildren<engine::Animator>(true);
  return _animator.Get();
}

void EightSlideHandTutorial::SetDefaults() {
  BaseHandTutorial::SetDefaults();
  if (auto* a = animator()) a->WriteDefaultValues();
}

// The animator plays the motion here, so no round is chained and isFirst makes no difference.
// Speed is the inverse of the duration: 2 s gives 0.5, half speed. The duration must be above
// zero.
void EightSlideHandTutorial::PlayTutorialAnimation(bool) {
  KillHandTweens();
  if (handImage) handImage->SetAlpha(1.0f);
  if (auto* a = animator()) {
    a->SetTrigger("Hand");
    a->SetSpeed(1.0f / Duration());
  }
}

}  // namespace OrvelGames::Systems::Tutorial
