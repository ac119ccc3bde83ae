// The toast: readable within 0.1 s, gone 1.4 s after the call while its panel slides up for
// 2 s, and a second call restarts both with the new text.
#include "game/ui/ToastMessageWindow.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::UI {
namespace {

TEST(ToastMessageWindow, ShowsItsTextForAMomentAndARepeatRestartsIt) {
  engine::testing::World world;
  engine::RectTransform& root = engine::RectTransform::Create("Toast");
  root.gameObject().AddComponent<engine::CanvasGroup>();
  engine::RectTransform& panel = engine::RectTransform::Create("TextPanel", &root);
  auto* group = panel.gameObject().AddComponent<engine::CanvasGroup>();
  auto* text = engine::RectTransform::Create("Text", &panel).gameObject().AddComponent<engine::Text>();
  auto* toast = root.gameObject().AddComponent<ToastMessageWindow>();
  toast->textCanvasGroup = group;
  toast->textPanelRectTransform = &panel;
  toast->toastText = text;

  toast->ShowPanel("Ad is not ready!");
  EXPECT_EQ(text->text(), "Ad is not ready!");
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(panel.anchoredPosition().y, -250.0f);
  world.StepSeconds(0.15);
  EXPECT_EQ(group->alpha(), 1.0f);
  world.StepSeconds(0.85);
  EXPECT_EQ(group->alpha(), 1.0f);
  EXPECT_LT(panel.anchoredPosition().y, 0.0f);

  toast->ShowPanel("Again");  // restarts the fade and the slide
  EXPECT_EQ(text->text(), "Again");
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(panel.anchoredPosition().y, -250.0f);
  world.StepSeconds(1.5);
  EXPECT_EQ(group->alpha(), 0.0f);
  world.StepSeconds(0.6);
  EXPECT_NEAR(panel.anchoredPosition().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace OrvelGames::UI
