// Registration, creation and placement of windows.
#include "game/ui/WindowSystem.hpp"

#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/CameraSystem.hpp"

namespace OrvelGames::Systems::Windows {

// Keeps the list of registered windows free of nulls and duplicates and prepares new window
// objects. Create in the header calls InstantiateWindow, then Place, then Add, so a window is in
// its scene and has its canvas set up before Get can find it. The list holds plain pointers, and
// removing one destroys nothing.
void WindowSystem::Add(IWindow* panel) {
  if (panel == nullptr || std::find(windows.begin(), windows.end(), panel) != windows.end()) return;
  windows.push_back(panel);
}

void WindowSystem::Remove(IWindow* panel) {
  const auto found = std::find(windows.begin(), windows.end(), panel);
  if (found != windows.end()) windows.erase(found);
}

engine::GameObject* WindowSystem::InstantiateWindow(const engine::Prefab& prefab) {
  engine::GameObject* object = engine::Instantiate(prefab);
  const engine::Scene own{gameObject().sceneHandle()};
  // Skips the move when the object is already there or this system's scene is not loaded.
  if (own.isLoaded() && object->sceneHandle() != own.handle) {
    engine::SceneManager::MoveGameObjectToScene(*object, own);
  }
  return object;
}

void WindowSystem::Place(IWindow& window) {
  if (auto* rect = window.RectTransform()) rect->transform().SetAsLastSibling();
  engine::Canvas* canvas = window.Canvas();
  // A canvas in another render mode keeps its own settings.
  if (canvas != nullptr && window.CameraRenderMode() == engine::CanvasRenderMode::ScreenSpaceCamera) {
    canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(Orvel::GetSystem<Cameras::CameraSystem>()->UICamera());
    canvas->SetPlaneDistance(static_cast<float>(PLANE_DISTANCE));
  }
}

}  // namespace OrvelGames::Systems::Windows
