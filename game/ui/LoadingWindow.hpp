// LoadingWindow: the full-screen loading cover. It is opaque from the moment it is made,
// so a loading window placed in a start-up scene covers the first frames, and it fades in
// and out in 0.3 s.
#pragma once

#include "game/ui/BaseWindow.hpp"

namespace OrvelGames::Systems::Windows::Loading {

class LoadingWindow : public BaseWindow {
 public:
  static constexpr float FADE_DURATION = 0.3f;  // seconds, either way

  void SetCanvasGroupAlpha(float alpha);

 protected:
  void Initialize() override;
  void OnPreAppear() override;
  engine::Routine AppearProgress() override;
  void OnPreDisappear() override;
  engine::Routine DisappearProgress() override;

 private:
  engine::Routine FadeTo(float alpha);
};

}  // namespace OrvelGames::Systems::Windows::Loading
