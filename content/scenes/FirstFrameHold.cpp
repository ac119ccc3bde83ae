// FirstFrameHold: the hold and the first level load it waits for.
#include "content/scenes/FirstFrameHold.hpp"

#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/WindowSystem.hpp"
#include "game/vehicles/VehicleRenderer.hpp"

namespace content {

using OrvelGames::Systems::EventSystem::EventManager;

void FirstFrameHold::Awake() {
  engine::RenderSystem::Instance().HoldFramesUntil(
      [self = engine::Ref<FirstFrameHold>(this)] {
        if (!self) return true;
        if (!self->Ready()) return false;
        self->Reveal();
        return true;
      },
      LIMIT_FRAMES, LIMIT_SECONDS);
}

void FirstFrameHold::OnEnable() { EventManager::RegisterHandler<&FirstFrameHold::HandleLevelLoaded>(this); }

void FirstFrameHold::OnDisable() { EventManager::UnregisterHandler<&FirstFrameHold::HandleLevelLoaded>(this); }

void FirstFrameHold::HandleLevelLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent&) {
  if (loadedFrame < 0) loadedFrame = engine::Time::frameCount();
}

void FirstFrameHold::Reveal() {
  // Nothing has been seen yet: the first load's loading window, which covers the screen from
  // its creation and fades out once the level is loaded, ends that fade at once, so the first
  // frame shows the level rather than that cover.
  using OrvelGames::Systems::Windows::WindowSystem;
  auto* windows = OrvelGames::Systems::Orvel::GetSystem<WindowSystem>();
  auto* loading = windows ? windows->Get<OrvelGames::Systems::Windows::Loading::LoadingWindow>() : nullptr;
  if (loading && loading->IsDisappearing() && loading->CanvasGroup()) engine::Tweens::Kill(*loading->CanvasGroup(), true);
}

bool FirstFrameHold::Ready() const {
  // The frame after the load has run the new content's Starts; vehicle bodies then show
  // once their renderers have finished starting up.
  if (loadedFrame < 0 || engine::Time::frameCount() <= loadedFrame) return false;
  bool starting = false;
  engine::ForEachObjectOfType<OrvelGames::Vehicle::VehicleRenderer>(
      [&starting](const OrvelGames::Vehicle::VehicleRenderer& body) { starting = starting || body.StartingUp(); });
  return !starting;
}

}  // namespace content
