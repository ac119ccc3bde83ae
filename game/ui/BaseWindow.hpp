// BaseWindow: a window on a user-interface object. Appear and disappear run the same
// sequence for every window: flag and hook, children follow, one frame, the window's own
// progress routine, wait for the children, settle the flags and call the completion hook.
// Concrete windows override the hooks and the two progress routines.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/routine/Routine.hpp"
#include "game/ui/IWindow.hpp"

namespace OrvelGames::Systems::Windows {

class BaseWindow : public engine::Component, public IWindow {
 public:
  // ScreenSpaceCamera: the window system gives the canvas the user-interface camera.
  engine::CanvasRenderMode cameraRenderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
  // Optional full-screen input blocker switched by SetActiveBlocker.
  engine::Ref<engine::GameObject> blocker;

  engine::CanvasRenderMode CameraRenderMode() const override { return cameraRenderMode; }
  bool IsInitialized() const override { return isInitialized; }
  bool IsVisible() const override { return isVisible; }
  bool IsAppearing() const override { return isAppearing; }
  bool IsDisappearing() const override { return isDisappearing; }
  engine::CanvasGroup* CanvasGroup() override;
  engine::Canvas* Canvas() override;
  engine::RectTransform* RectTransform() override;
  // Every window on this object and below it, inactive ones included, but this one; found
  // once.
  const std::vector<IWindow*>& Windows() override;

  void SetActive(bool isActive) override;
  void SetInteractible(bool isInteractible) override;
  void SetBlocksRaycasts(bool blocksRaycasts);
  void SetActiveBlocker(bool activate);

  void Appear(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) override;
  void Disappear(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt,
                 bool disactivate = false) override;

  // Windows that override these call them.
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  virtual void Initialize() {}
  virtual void OnPreAppear() {}
  virtual engine::Routine AppearProgress();
  virtual void OnAppearingComplete() {}
  virtual void OnPreDisappear() {}
  virtual engine::Routine DisappearProgress();
  virtual void OnDisappearingComplete() {}

 private:
  engine::Routine AppearRoutine(std::optional<float> delay, std::optional<float> duration);
  engine::Routine DisappearRoutine(std::optional<float> delay, std::optional<float> duration, bool disactivate);
  bool AnyChild(bool (IWindow::*flag)() const);

  bool isInitialized = false;
  bool isVisible = false;
  bool isAppearing = false;
  bool isDisappearing = false;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::RectTransform> rectTransform;
  bool windowsFound = false;
  std::vector<IWindow*> windows;
  // The components behind `windows`, so that a destroyed child is skipped.
  std::vector<engine::Ref<engine::Component>> windowComponents;
};

}  // namespace OrvelGames::Systems::Windows
