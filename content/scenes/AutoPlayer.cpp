// Autoplay: replays, the won window's next button, skips and the report.
#include "content/scenes/AutoPlayer.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "content/levels/LevelAssets.hpp"
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/scenes/ReplayDriver.hpp"
#include "content/scenes/TitleAtLaunch.hpp"
#include "content/templates/WindowTemplates.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/ReviewDialog.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/board/InputSystem.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/ui/GameWonWindow.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/PlayButton.hpp"
#include "game/ui/WindowSystem.hpp"

namespace content {
namespace {

using OrvelGames::Systems::Orvel;
using OrvelGames::Systems::EventSystem::EventManager;
using OrvelGames::Systems::Levels::LevelSystem;

// Plays levels one after another through a small phase machine that Update steps each frame. A
// level loaded event sets Starting from whatever phase came before; Update then gets past the
// title, starts the replay and watches for failure, while a win arrives as an event. Finish counts
// and reports the level, then quits, goes to Won to tap the next button, or skips ahead. Advancing
// lasts until the next level loads, or goes back to Won when a tap brought nothing.
constexpr float TAP_HOLD = 0.05f;     // seconds the finger rests on the next button
constexpr double RETAP_AFTER = 1.0;  // seconds without a new level before tapping again

// The title with its play button, when it is up and settled.
OrvelGames::UI::MainMenuWindow* SettledTitle() {
  auto* title = Orvel::GetSystem<OrvelGames::Systems::Windows::WindowSystem>()->Get<OrvelGames::UI::MainMenuWindow>();
  if (title == nullptr || !title->gameObject().activeInHierarchy()) return nullptr;
  // A title still moving in or out gives null, so the caller tries again on a later frame instead
  // of tapping a moving button.
  return title->IsVisible() && !title->IsAppearing() && !title->IsDisappearing() ? title : nullptr;
}

// Whether the title, a level load or the start of the level still stands before play.
bool BeforePlay() {
  auto* windows = Orvel::GetSystem<OrvelGames::Systems::Windows::WindowSystem>();
  auto* title = windows->Get<OrvelGames::UI::MainMenuWindow>();
  const bool titleUp = title != nullptr && title->gameObject().activeInHierarchy() &&
                       (title->IsVisible() || title->IsAppearing());
  auto* loading = windows->Get<OrvelGames::Systems::Windows::Loading::LoadingWindow>();
  // A loading window on its way out no longer holds up play, whereas the title does for as long as
  // it is visible, even while disappearing.
  const bool loadingUp = loading != nullptr && loading->gameObject().activeInHierarchy() &&
                         (loading->IsAppearing() || (loading->IsVisible() && !loading->IsDisappearing()));
  auto* input = Orvel::GetSystem<OrvelGames::Systems::Input::InputSystem>();
  // A missing input system counts as not ready rather than as an error, so Update just asks again
  // next frame.
  return TitleAtLaunch::Holding() || titleUp || loadingUp || input == nullptr || !input->IsEnabled();
}

}  // namespace

// These fingers tap the title and the windows; the swipes of a level are left to the ReplayDriver
// made for it.
void AutoPlayer::Awake() { fingers = gameObject().AddComponent<engine::ScriptedInput>(); }

void AutoPlayer::OnEnable() {
  EventManager::RegisterHandler<&AutoPlayer::HandleLevelLoaded>(this);
  EventManager::RegisterHandler<&AutoPlayer::HandleGameWon>(this);
}

void AutoPlayer::OnDisable() {
  // Takes out the same handlers OnEnable put in, so that a disabled player gets no more events.
  EventManager::UnregisterHandler<&AutoPlayer::HandleLevelLoaded>(this);
  EventManager::UnregisterHandler<&AutoPlayer::HandleGameWon>(this);
}

void AutoPlayer::HandleLevelLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent& e) {
  auto* levels = Orvel::FindRegisteredSystem<LevelSystem>();
  // Number and id serve the report alone, so a missing level system or level data gives 0 or an
  // empty id and the run goes on.
  levelNumber = levels == nullptr ? 0 : levels->HighestLevelNumber();
  levelId = e.LevelData == nullptr ? "" : e.LevelData->ID();
  loadedFrame = engine::Time::frameCount();
  loadedTime = engine::Time::time();
  phase = Phase::Starting;
}

void AutoPlayer::HandleGameWon(const OrvelGames::Systems::GameStates::Events::GameWonEvent&) {
  // The phase test makes a win count once: Finish leaves Playing and Starting, so a second event
  // for the same level is ignored. Starting is accepted for a win that comes before the replay
  // begins.
  if (phase == Phase::Playing || phase == Phase::Starting) Finish(true);
}

void AutoPlayer::Update() {
  switch (phase) {
    case Phase::Starting:
      // The queues have built their vehicles by the frame after the load. The title waits
      // for its play button; a new player's hand goes with the replay's first touch.
      if (engine::Time::frameCount() <= loadedFrame) break;
      if (BeforePlay()) {
        PressPlayButton();
        break;
      }
      StartReplay();
      break;
    case Phase::Playing:
      // A replay that ended in a win is not finished here; the won event does that, and the budget
      // still applies until it comes. The budget runs from the load, so game time spent at the
      // title counts: 10 seconds there leave 230 of 240.
      if ((driver && driver->finished() && !driver->won()) || engine::Time::time() - loadedTime > secondsPerLevel) {
        Finish(false);
      }
      break;
    case Phase::Won:
      PressNextButton();
      break;
    // A skip also ends up here, but with tapTime at -1, so it waits for the load event however
    // long that takes. Unscaled time keeps the retry running even when game time stands still.
    case Phase::Advancing:
      // A tap that reached no button (the window was still settling) is made again.
      if (tapTime >= 0.0 && engine::Time::unscaledTime() - tapTime > RETAP_AFTER) phase = Phase::Won;
      break;
    case Phase::WaitingForLevel:
      break;
  }
}

void AutoPlayer::StartReplay() {
  // Set before the replay is read: a failed read goes through Finish, which chooses the next
  // phase, and nothing after it may put Playing back.
  phase = Phase::Playing;
  // Forgets the tap on the title, which Advancing would otherwise take for an unanswered tap after
  // a skip.
  tapTime = -1.0;
  const std::filesystem::path file = LevelAssets::FileOf(
      Orvel::GetSystem<LevelSystem>()->CurrentLevel());
  Replay replay;
  try {
    // A replay that cannot be read costs this level alone: it is logged, counted as not won and
    // skipped.
    replay = Replay::Read(LevelList::ReplayPathOf(file));
  } catch (const LevelFileError& error) {
    engine::Log::Error("Autoplay: {}", error.what());
    Finish(false);
    return;
  }
  // In the game scene, so that it goes with the level.
  auto* object = engine::GameObject::Create("AutoplayReplay");
  driver = object->AddComponent<ReplayDriver>();
  driver->replay = std::move(replay);
}

void AutoPlayer::Finish(bool levelWon) {
  // Skipped levels count towards the total too: with levels = 3 and one skipped, the run ends
  // after three and reports 2/3 won.
  ++playedCount;
  if (levelWon) ++wonCount;
  const std::string line = levelWon ? fmt::format("level {} id={}: won frames={}", levelNumber, levelId,
                                                  engine::Time::frameCount() - loadedFrame)
                                    : fmt::format("level {} id={}: not-won", levelNumber, levelId);
  if (report) report(line);
  // Ends the replay's object, so that no swipe left in it plays into the won window or the next
  // level.
  if (driver) engine::Destroy(&driver->gameObject());
  if (playedCount >= levels) {
    // In this phase a further won event is ignored, so nothing is counted twice while the
    // application quits.
    phase = Phase::Advancing;
    if (report) report(fmt::format("autoplay: {}/{} won", wonCount, levels));
    if (finished) finished(wonCount);
    engine::Application::Quit();
    return;
  }
  if (levelWon) {
    phase = Phase::Won;
    return;
  }
  // The skip button's way: on to the next level without a won game.
  phase = Phase::Advancing;
  // The phase is already Advancing by now. If the load event is raised inside the calls below, the
  // Starting it sets therefore stays.
  auto* levelSystem = Orvel::GetSystem<LevelSystem>();
  levelSystem->IncreaseLevel();
  levelSystem->ConfigureAndLoadLevel();
}

void AutoPlayer::PressPlayButton() {
  auto* title = SettledTitle();
  if (title == nullptr) return;
  // Update calls this every frame while the title is up. The pause gives a tap time to work: after
  // one at 5.0 seconds the next comes at 6.0 at the earliest.
  if (tapTime >= 0.0 && engine::Time::unscaledTime() - tapTime < RETAP_AFTER) return;
  auto* button = title->GetComponentInChildren<OrvelGames::UI::PlayButton>();
  auto* rect = button == nullptr ? nullptr : button->gameObject().GetComponent<engine::RectTransform>();
  if (rect == nullptr) {
    engine::Log::Error("Autoplay: the title has no play button");
    return;
  }
  const engine::Rect area = rect->GetScreenRect();
  // The tap starts at the present moment of the fingers' own clock, with a time below zero taken
  // as 0.
  fingers->Add(engine::FingerPath::Tap(area.center(), TAP_HOLD, static_cast<float>(std::max(0.0, fingers->time()))));
  tapTime = engine::Time::unscaledTime();
}

void AutoPlayer::PressNextButton() {
  // The rating dialog the won screen can ask for stands above it: a player answers "not now".
  if (engine::ReviewDialog::IsOpen()) {
    auto* dialog = engine::FindObjectOfType<engine::ReviewDialog>();
    engine::RectTransform* later = nullptr;
    if (dialog != nullptr) {
      for (auto* rect : dialog->GetComponentsInChildren<engine::RectTransform>()) {
        if (rect->name() == "NotNow") later = rect;
      }
    }
    // The phase stays Won, so the button is looked for again next frame.
    if (later == nullptr) return;
    fingers->Add(engine::FingerPath::Tap(later->GetScreenRect().center(), TAP_HOLD,
                                         static_cast<float>(std::max(0.0, fingers->time()))));
    tapTime = engine::Time::unscaledTime();
    // Handled like a tap on the next button: no level loads, so after RETAP_AFTER the phase falls
    // back to Won and, with the dialog closed, the next button gets its turn.
    phase = Phase::Advancing;
    return;
  }
  auto* window = Orvel::GetSystem<OrvelGames::Systems::Windows::WindowSystem>()->Get<OrvelGames::UI::GameWonWindow>();
  // The game can be won before its window shows; until then the phase stays Won and this is tried
  // every frame.
  if (window == nullptr || !window->IsVisible()) return;
  engine::RectTransform* button = nullptr;
  for (auto* rect : window->GetComponentsInChildren<engine::RectTransform>()) {
    if (rect->name() == templates::NEXT_BUTTON) button = rect;
  }
  if (button == nullptr) {
    engine::Log::Error("Autoplay: the won window has no {}", templates::NEXT_BUTTON);
    return;
  }
  const engine::Rect area = button->GetScreenRect();
  fingers->Add(engine::FingerPath::Tap(area.center(), TAP_HOLD, static_cast<float>(std::max(0.0, fingers->time()))));
  tapTime = engine::Time::unscaledTime();
  phase = Phase::Advancing;
}

}  // namespace content
