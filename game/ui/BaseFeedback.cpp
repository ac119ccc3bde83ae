// The feedbacks' reset, placement and pop-wobble-exit sequence.
#include "game/ui/BaseFeedback.hpp"

#include "engine/pool/ObjectPool.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/util/ExtentionHelpers.hpp"

#include <algorithm>
#include <random>

namespace OrvelGames::Systems::Feedback {
namespace {

// Runs a pooled popup from spawn to despawn. Spawning and despawning both stop running tweens and
// restore the hidden starting look, so a reused object carries over no leftover scale or fade.
// Before appearing, it picks a tilt side and fixes its position; a coroutine then plays one tween
// sequence, and completion hands the object back to the pool.
engine::TweenDef Frame(float duration, engine::Ease ease) {
  return {.duration = duration, .ease = ease, .update = engine::UpdateType::Frame};
}

}  // namespace

// AppearProgress targets its sequence at the content object while the tweens inside act on its
// transform, so both targets are killed.
void BaseFeedback::StopContentTweens() {
  if (content) engine::Tweens::Kill(content->transform());
  if (content) engine::Tweens::Kill(*content);
}

void BaseFeedback::SetDefaults() {
  if (auto* group = CanvasGroup()) group->SetAlpha(1.0f);
  if (content) content->transform().SetLocalScale(engine::Vector3(0.0f));
}

void BaseFeedback::Initialize() {
  BaseWindow::Initialize();
  SetDefaults();
  isInitialized = true;
}

void BaseFeedback::OnSpawned() {
  StopContentTweens();
  SetDefaults();
}

void BaseFeedback::OnDespawned() {
  StopContentTweens();
  SetDefaults();
}

void BaseFeedback::OnPreAppear() {
  StopContentTweens();
  std::uniform_int_distribution<int> coin(0, 1);
  // The flipped sign stays in the field for later spawns; the size of the angle never changes.
  if (coin(Utility::Extentions::ExtentionHelpers::RandomGenerator()) == 1) rotationAngle = -rotationAngle;
  if (auto* rect = RectTransform()) {
    transform().SetPosition(appearPosition);
    // World placement can leave a depth offset, so z is flattened before the anchored position is
    // recorded.
    engine::Vector3 anchored = rect->anchoredPosition3D();
    anchored.z = 0.0f;
    rect->SetAnchoredPosition3D(anchored);
    appearAncPosition = rect->anchoredPosition();
  }
}

engine::Routine BaseFeedback::AppearProgress() {
  if (!content) co_return;
  engine::Transform& panel = content->transform();
  // Time per swing: duration 1.2 with 4 repeats gives 0.3. The max avoids dividing by zero.
  const float step = duration / static_cast<float>(std::max(rotationRepeat, 1));
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  sequence.SetTarget(*content).SetUpdate(engine::UpdateType::Frame);
  sequence.Append(engine::Tweens::Scale(panel, engine::Vector3(scale), Frame(0.25f, engine::Ease::OutBack)));
  sequence.Insert(0.1f, engine::Tweens::LocalRotate(panel, {0.0f, 0.0f, rotationAngle},
                                                    Frame(step * 0.5f, engine::Ease::InOutSine)));
  engine::Tween swings = engine::Tweens::LocalRotate(panel, {0.0f, 0.0f, -rotationAngle},
                                                     Frame(step, engine::Ease::InOutSine));
  swings.SetLoops(rotationRepeat, engine::LoopType::Yoyo);
  sequence.Append(swings);
  if (hasFadeOffDisappear) {
    // Lasts half a second longer than the swings: 4 swings of 0.3 give 1.7.
    const float exit = step * static_cast<float>(rotationRepeat) + 0.5f;
    sequence.Join(engine::UiTweens::MoveAnchored(*RectTransform(), disappearAncPosition(),
                                                 Frame(exit, engine::Ease::OutSine)));
    if (auto* group = CanvasGroup()) sequence.Join(engine::UiTweens::Fade(*group, 0.0f, Frame(exit, engine::Ease::Linear)));
  } else {
    // Yoyo swings can end on either side depending on the repeat count, so the panel is levelled
    // before shrinking.
    sequence.Append(engine::Tweens::LocalRotate(panel, engine::Vector3(0.0f), Frame(step * 0.5f, engine::Ease::InOutSine)));
    sequence.Append(engine::Tweens::Scale(panel, engine::Vector3(0.0f), Frame(0.25f, engine::Ease::InBack)));
  }
  co_await sequence.WaitForCompletion();
}

void BaseFeedback::OnAppearingComplete() { engine::ObjectPool::Instance().Despawn(&gameObject()); }

}  // namespace OrvelGames::Systems::Feedback
