// The next button's skip, slide in and return.
#include "game/ui/NextButton.hpp"

#include "engine/tween/Tweens.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/board/Constants.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/flow/LevelSystem.hpp"

namespace OrvelGames::UI {

using Systems::Orvel;
using Systems::EventSystem::EventManager;
using Systems::Levels::LevelSystem;

// Moves the button between two places: its starting position, recorded in Start, and anchored x =
// 0, reached by a tween once the fill progress is high enough. A level load cancels that tween and
// restores the start. Pressing runs a routine that raises the level, loads it and holds canNext
// false for the pause, so presses in between are dropped.
LevelSystem* NextButton::levelSystem() {
  if (!_levelSystem) _levelSystem = Orvel::GetSystem<LevelSystem>();
  return _levelSystem.Get();
}

void NextButton::Start() {
  rectTransform = engine::RectTransform::Find(gameObject());
  initPos = transform().localPosition();
  initPosRecorded = true;
}

void NextButton::OnEnable() {
  EventManager::RegisterHandler<&NextButton::HandleLevelLoaded>(this);
  EventManager::RegisterHandler<&NextButton::HandleProgressChanged>(this);
}

void NextButton::OnDisable() {
  EventManager::UnregisterHandler<&NextButton::HandleLevelLoaded>(this);
  EventManager::UnregisterHandler<&NextButton::HandleProgressChanged>(this);
}

void NextButton::_NextLevel() {
  if (canNext) StartRoutine(NextRoutine());
}

engine::Routine NextButton::NextRoutine() {
  canNext = false;
  // The level goes up before the load, so that the load works from the new number.
  levelSystem()->IncreaseLevel();
  levelSystem()->ConfigureAndLoadLevel();
  co_await engine::WaitForSeconds{NEXT_PAUSE};
  canNext = true;
}

void NextButton::Show() {
  if (!rectTransform) rectTransform = engine::RectTransform::Find(gameObject());
  if (!rectTransform) return;
  engine::RectTransform* rect = rectTransform.Get();
  // Only x is driven; y is read again at each step and written back unchanged. The tween is tied
  // to the rect so that Hide can find and kill it.
  engine::Tweens::To([rect] { return rect->anchoredPosition().x; },
                     [rect](float x) { rect->SetAnchoredPosition({x, rect->anchoredPosition().y}); }, 0.0f,
                     engine::TweenDef{.duration = SHOW_DURATION, .ease = engine::Ease::OutSine,
                                      .update = engine::UpdateType::Frame})
      .SetTarget(*rect);
}

void NextButton::Hide() {
  // Before Start has run, initPos is still zero, and restoring it would move the button to its
  // parent's origin.
  if (!initPosRecorded) return;
  // A slide still running would go on writing x after the reset, so it is killed first.
  if (rectTransform) engine::Tweens::Kill(*rectTransform);
  transform().SetLocalPosition(initPos);
}

void NextButton::HandleLevelLoaded(const Systems::Levels::Events::LevelLoadedEvent&) { Hide(); }

void NextButton::HandleProgressChanged(const Levels::Events::ProgressChangedEvent& e) {
  if (e.FillProgress >= Constants::NEXT_BUTTON_SHOW_RATIO) Show();
}

}  // namespace OrvelGames::UI
