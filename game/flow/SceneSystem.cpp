// Permanent scenes, game-scene reloads, the loading window around them, and the scene
// events.
#include "game/flow/SceneSystem.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/events/SceneEvents.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/ui/WindowSystem.hpp"

namespace OrvelGames::Systems::Scenes {

using Windows::Loading::LoadingType;
using Windows::Loading::LoadingWindow;

SceneSystem::~SceneSystem() {
  // At shutdown the engine may already be gone, and the scene manager must not be called then.
  if (!engine::Engine::Exists()) return;
  engine::SceneManager::RemoveListener(loadedListener);
  engine::SceneManager::RemoveListener(unloadedListener);
}

void SceneSystem::Initialize() {
  BaseSystem<SceneSystem>::Initialize();
  // Both callbacks capture this, so they have to be removed before the system is destroyed; the
  // stored listeners are what DeInitialize and the destructor use for that.
  loadedListener = engine::SceneManager::AddSceneLoaded(
      [this](engine::Scene scene, engine::LoadSceneMode mode) { OnAnySceneLoaded(scene, mode); });
  unloadedListener = engine::SceneManager::AddSceneUnloaded([this](engine::Scene scene) { OnAnySceneUnLoaded(scene); });
}

void SceneSystem::DeInitialize() {
  engine::SceneManager::RemoveListener(loadedListener);
  engine::SceneManager::RemoveListener(unloadedListener);
  BaseSystem<SceneSystem>::DeInitialize();
}

void SceneSystem::Start() {
  // The permanent scenes are requested first; the first level load waits in a routine until the
  // end of the frame, so it comes after those requests.
  LoadPermanentScenes();
  StartRoutine(LateInitialize());
}

void SceneSystem::LoadPermanentScenes() {
  for (const SceneReference& reference : permanentScenes) {
    // Checking for an open scene avoids a second additive copy, for example when play was started
    // from one of the permanent scenes. A scene that is not valid is skipped without a message.
    if (!IsSceneOpen(reference) && IsSceneValid(reference)) {
      engine::SceneManager::LoadScene(reference.ScenePath(), engine::LoadSceneMode::Additive);
    }
  }
}

engine::Routine SceneSystem::LateInitialize() {
  co_await engine::WaitForEndOfFrame{};
  auto* levelSystem = Orvel::GetSystem<Levels::LevelSystem>();
  // These are the steps of ConfigureAndLoadLevel in the same order. A LevelSystem must be
  // registered by this time, as the pointer is used directly.
  levelSystem->SetLevel();
  levelSystem->SetLevelContoller();
  levelSystem->LoadLevel();
}

void SceneSystem::LoadScene(const std::string& sceneName, int sceneOrderIndex, LoadingType loadingType,
                            std::function<void()> OnSceneLoaded) {
  if (loadingType == LoadingType::None) {
    StartRoutine(LoadAdditiveSceneAsync(sceneName, sceneOrderIndex, std::move(OnSceneLoaded)));
  } else {
    StartRoutine(LoadAdditiveSceneAsyncWithLoading(sceneName, sceneOrderIndex, loadingType, std::move(OnSceneLoaded)));
  }
}

void SceneSystem::LoadGameScene() {
  // Only the first game scene is used. Loading it at place 0 clears the whole stack of active
  // scenes if the bottom one is open, which is how the game scene is reloaded.
  if (gameScenes.empty() || gameScenes[0].ScenePath().empty()) return;
  LoadScene(gameScenes[0], 0, LoadingType::InAndOut, {});
}

bool SceneSystem::IsSceneOpen(const std::string& sceneNameOrPath) const {
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    const engine::Scene scene = engine::SceneManager::GetSceneAt(i);
    // Either the name or the path may match. A scene that is listed but still loading does not
    // count as open.
    if (scene.isLoaded() && (scene.name() == sceneNameOrPath || scene.path() == sceneNameOrPath)) return true;
  }
  return false;
}

bool SceneSystem::IsSceneValid(const std::string& sceneNameOrPath) const {
  return engine::SceneManager::IsValid(sceneNameOrPath);
}

engine::Routine SceneSystem::LoadAdditiveSceneAsync(std::string sceneName, int sceneOrderIndex,
                                                    std::function<void()> OnSceneLoaded) {
  // An invalid scene ends the routine before anything is unloaded, and OnSceneLoaded is not
  // called. A loading window around this routine still goes away, because its caller simply
  // continues.
  if (!IsSceneValid(sceneName)) {
    engine::Log::Warning("{} is not a valid scene!", sceneName);
    co_return;
  }
  const auto place = static_cast<std::size_t>(std::max(sceneOrderIndex, 0));
  if (place < activeScenes.size() && IsSceneOpen(activeScenes[place])) {
    // activeScenes works as a stack, and the new scene replaces its place and everything above it.
    // With A, B, C and place 1, C is unloaded, then B, and the new scene is appended after A. A
    // place at or past the end unloads nothing.
    for (std::size_t i = activeScenes.size(); i-- > place;) {
      const auto unload = engine::SceneManager::UnloadSceneAsync(engine::SceneManager::GetSceneByPath(activeScenes[i]));
      // The entry goes after its path was used to find the scene but before the wait, so other
      // routines running meanwhile no longer see a scene that is on its way out.
      activeScenes.erase(activeScenes.begin() + static_cast<std::ptrdiff_t>(i));
      co_await engine::WaitUntil{[op = unload.get()] { return op->isDone(); }};
    }
  }
  const auto load = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  // The list is shared by all the load routines of this system, which is how each can wait for the
  // others below.
  loadingOperations.push_back(load);
  co_await engine::WaitUntil{[op = load.get()] { return op->isDone(); }};
  std::erase(loadingOperations, load);
  activeScenes.push_back(sceneName);
  // This has to follow the wait, since a scene can only be made active once it is loaded.
  if (MAKE_LAST_ADDITIVE_SCENE_ACTIVE) engine::SceneManager::SetActiveScene(load->scene());
  // When two loads overlap, the one finishing first waits here for the other, so neither callback
  // runs while a scene is still coming in. A load started during this wait is waited for too.
  co_await engine::WaitUntil{[this] {
    return std::all_of(loadingOperations.begin(), loadingOperations.end(),
                       [](const auto& operation) { return operation->isDone(); });
  }};
  if (OnSceneLoaded) OnSceneLoaded();
}

engine::Routine SceneSystem::LoadAdditiveSceneAsyncWithLoading(std::string sceneName, int sceneOrderIndex,
                                                               LoadingType loadingType,
                                                               std::function<void()> OnSceneLoaded) {
  co_await engine::WaitForEndOfFrame{};
  // The window is held through a Ref and asked for again at each use, because the waits between
  // the steps span many frames.
  const engine::Ref<LoadingWindow> window = Orvel::GetSystem<Windows::WindowSystem>()->ForceGet<LoadingWindow>();
  // Each step is awaited in full: the window has appeared before any scene is unloaded, and
  // OnSceneLoaded runs inside the second step, while the window is still up.
  co_await StartRoutine(AppearLoadingWindow(window.Get(), loadingType));
  co_await StartRoutine(LoadAdditiveSceneAsync(sceneName, sceneOrderIndex, std::move(OnSceneLoaded)));
  co_await StartRoutine(DisappearLoadingWindow(window.Get(), loadingType));
}

bool SceneSystem::IsGameScene(const engine::Scene& scene) const {
  // The comparison is by path alone, so an entry of gameScenes that holds just a scene name would
  // not match.
  return std::any_of(gameScenes.begin(), gameScenes.end(),
                     [&](const SceneReference& reference) { return reference.ScenePath() == scene.path(); });
}

void SceneSystem::OnAnySceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
  // A game scene sends two events, the specific one first and then the general one. The pointer
  // names this function's own parameter, so it must not be used after the function returns.
  if (IsGameScene(scene)) EventExtensions::Send(Events::GameSceneLoadedEvent::Create(&scene));
  EventExtensions::Send(Events::SceneLoadedEvent::Create(&scene));
}

void SceneSystem::OnAnySceneUnLoaded(engine::Scene scene) {
  // The order is the same as for loading: the game-scene event comes before the general one.
  if (IsGameScene(scene)) EventExtensions::Send(Events::GameSceneUnloadedEvent::Create(&scene));
  EventExtensions::Send(Events::SceneUnloadedEvent::Create(&scene));
}

}  // namespace OrvelGames::Systems::Scenes
