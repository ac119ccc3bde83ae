// The won screen's banner, stars, glow and confetti.
#include "game/ui/WinCelebration.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/ui/UiArt.hpp"
#include "game/util/ExtentionHelpers.hpp"

#include <array>
#include <random>

namespace OrvelGames::UI {
namespace {

// Plays the win show each time the component is enabled: leftovers are stopped, then banner, stars
// and glow restart from set poses and Burst drops the confetti. The pieces are created once,
// switched off by StopAll and reused by the next Burst. Every tween takes its settings from this
// helper, which puts it on the frame update.
engine::TweenDef Frame(float duration, engine::Ease ease, float delay = 0.0f) {
  return {.duration = duration, .ease = ease, .delay = delay, .update = engine::UpdateType::Frame};
}

constexpr std::array<engine::Color, 5> CONFETTI_COLOURS{Art::Palette::Gold, Art::Palette::Play, Art::Palette::Blue,
                                                       Art::Palette::Red, Art::Palette::Violet};

}  // namespace

void WinCelebration::OnEnable() {
  StopAll();
  if (banner) {
    banner->transform().SetLocalScale(engine::Vector3(0.3f));
    engine::Tweens::Scale(banner->transform(), engine::Vector3(1.0f), Frame(0.45f, engine::Ease::OutBack));
  }
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (!stars[i]) continue;
    engine::Transform& star = stars[i]->transform();
    star.SetLocalScale(engine::Vector3(0.0f));
    // Stars start one after another at 0.35, 0.53 and 0.71 seconds and so on. Each takes 0.35, so
    // neighbours overlap.
    engine::Tweens::Scale(star, engine::Vector3(1.0f), Frame(0.35f, engine::Ease::OutBack, 0.35f + 0.18f * i));
  }
  if (glow) {
    glow->transform().SetLocalEulerAngles({0, 0, 0});
    // Each loop jumps from 180 degrees back to 0, which goes unseen only if the picture looks the
    // same after half a turn.
    engine::Tweens::LocalRotate(glow->transform(), {0.0f, 0.0f, 180.0f},
                                Frame(6.0f, engine::Ease::Linear))
        .SetLoops(engine::kInfiniteLoops, engine::LoopType::Restart);
  }
  Burst();
}

void WinCelebration::OnDisable() { StopAll(); }

void WinCelebration::StopAll() {
  if (banner) engine::Tweens::Kill(banner->transform());
  if (glow) engine::Tweens::Kill(glow->transform());
  for (auto& star : stars) {
    if (star) engine::Tweens::Kill(star->transform());
  }
  for (auto& piece : confetti) {
    if (!piece) continue;
    // The spin runs on the Transform and the fall on the RectTransform, so each target needs its
    // own Kill.
    engine::Tweens::Kill(piece->transform());
    engine::Tweens::Kill(*piece);
    piece->gameObject().SetActive(false);
  }
}

void WinCelebration::Burst() {
  if (!confettiArea) return;
  std::mt19937& random = Utility::Extentions::ExtentionHelpers::RandomGenerator();
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // A window made this frame has not been laid out yet.
  engine::Canvas::ForceUpdateCanvases();
  const engine::Rect area = confettiArea->rect();
  // Fills the list up to the fixed count on the first burst; later bursts find it full.
  while (confetti.size() < static_cast<std::size_t>(CONFETTI_COUNT)) {
    engine::RectTransform& piece = engine::RectTransform::Create("Confetti", confettiArea.Get());
    auto* image = piece.gameObject().AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    confetti.emplace_back(&piece);
  }
  for (std::size_t i = 0; i < confetti.size(); ++i) {
    engine::RectTransform& piece = *confetti[i];
    auto* image = piece.gameObject().GetComponent<engine::Image>();
    // Pieces 0, 3, 6 and so on are dots. With five colours in turn, shape and colour pairs repeat
    // after 15 pieces.
    const bool round = i % 3 == 0;
    image->SetSprite(Art::IconSprite(round ? Art::Icon::Dot : Art::Icon::Confetti));
    image->SetColor(CONFETTI_COLOURS[i % CONFETTI_COLOURS.size()]);
    piece.gameObject().SetActive(true);
    const float size = 26.0f + 22.0f * unit(random);
    piece.SetSizeDelta(round ? engine::Vector2(size * 0.7f) : engine::Vector2(size * 1.4f, size));
    const float startX = area.x + area.width * (0.1f + 0.8f * unit(random));
    // Pieces start 40 to 240 units above the area and end 80 below it, drifting up to 250
    // sideways.
    const engine::Vector2 start{startX, area.yMax() + 40.0f + 200.0f * unit(random)};
    const engine::Vector2 end{startX + (unit(random) - 0.5f) * 500.0f, area.y - 80.0f};
    piece.SetAnchoredPosition(start);
    piece.transform().SetLocalEulerAngles({0, 0, 360.0f * unit(random)});
    // A fall of 1.8 to 3.0 seconds after a delay of up to 0.25 ends within 3.25 seconds. The spin,
    // up to two turns either way, shares both values and so stops with it.
    const float fall = 1.8f + 1.2f * unit(random);
    const float delay = 0.25f * unit(random);
    engine::UiTweens::MoveAnchored(piece, end, Frame(fall, engine::Ease::InQuad, delay));
    engine::Tweens::LocalRotate(piece.transform(), {0.0f, 0.0f, (unit(random) - 0.5f) * 1440.0f},
                                Frame(fall, engine::Ease::Linear, delay));
  }
}

int WinCelebration::ConfettiInFlight() const {
  int count = 0;
  // Asks about the fall's target, so a landed piece no longer counts although its object stays
  // active.
  for (const auto& piece : confetti) count += piece && engine::Tweens::IsTweening(*piece) ? 1 : 0;
  return count;
}

}  // namespace OrvelGames::UI
