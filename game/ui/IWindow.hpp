// IWindow: the contract of every full-screen user-interface layer (screens, toast, loading
// screen, pop-up host): state flags, its group, canvas and rectangle, child windows, and the
// appear and disappear sequences.
#pragma once

#include <optional>
#include <vector>

#include "engine/ui/Canvas.hpp"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace OrvelGames::Systems::Windows {

class IWindow {
 public:
  virtual ~IWindow() = default;

  virtual engine::CanvasRenderMode CameraRenderMode() const = 0;
  virtual bool IsInitialized() const = 0;
  // The last appear finished and no disappear has finished since.
  virtual bool IsVisible() const = 0;
  virtual bool IsAppearing() const = 0;
  virtual bool IsDisappearing() const = 0;
  virtual engine::CanvasGroup* CanvasGroup() = 0;
  // May be null.
  virtual engine::Canvas* Canvas() = 0;
  virtual engine::RectTransform* RectTransform() = 0;
  virtual const std::vector<IWindow*>& Windows() = 0;
  virtual void SetActive(bool isActive) = 0;
  virtual void SetInteractible(bool isInteractible) = 0;
  // No window reads delay and duration; they are passed on to the child windows.
  virtual void Appear(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) = 0;
  virtual void Disappear(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt,
                         bool disactivate = false) = 0;
};

// Show and hide on a window that may be absent.
namespace IWindowExtentions {

inline void Show(IWindow* window, std::optional<float> delay = std::nullopt,
                 std::optional<float> duration = std::nullopt) {
  if (window != nullptr) window->Appear(delay, duration);
}

inline void Hide(IWindow* window, std::optional<float> delay = std::nullopt,
                 std::optional<float> duration = std::nullopt) {
  if (window != nullptr) window->Disappear(delay, duration, false);
}

}  // namespace IWindowExtentions

}  // namespace OrvelGames::Systems::Windows
