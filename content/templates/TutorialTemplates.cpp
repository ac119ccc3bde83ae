// The templates of the hand tutorials and the feedbacks.
#include "content/templates/ScreenTemplates.hpp"

#include "content/templates/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/BaseHandTutorial.hpp"
#include "game/ui/Feedbacks.hpp"

#include <cmath>
#include <memory>
#include <numbers>

namespace content::templates {
namespace {

using namespace OrvelGames::UI::Art;
using namespace OrvelGames::Systems::Tutorial;
using namespace OrvelGames::Systems::Feedback;
using engine::Color;
using engine::RectTransform;
using engine::Vector2;

constexpr float HAND_SIZE = 190.0f;
// The fingertip of the hand picture, as a fraction of its rectangle.
constexpr Vector2 FINGERTIP{0.44f, 0.95f};

// A hand window at a point: its rectangle is the point, the hand's fingertip sits on it.
RectTransform& HandRoot(engine::GameObject& root, BaseHandTutorial& hand, const char* hint) {
  // Builds the parts the hand tutorials share and writes them into `hand`, so the component has to
  // be on the root before this is called. Callers that need more parts add them under the returned
  // rectangle.
  RectTransform& rect = engine::RectTransform::Of(root);
  rect.SetSizeDelta({10, 10});
  // The whole group lets touches through, so the player can make the shown move while the hand and
  // its hint lie over the target.
  root.AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
  // With the fingertip as pivot, placing or moving this rectangle places the fingertip, not the
  // middle of the picture.
  RectTransform& handRect = ui::Rect(rect, "Hand", {.pivot = FINGERTIP, .size = Vector2(HAND_SIZE)});
  hand.handImage = &ui::Picture(handRect, IconSprite(Icon::Hand), Color::White());
  // The hand starts transparent, while the hint panel and its text are visible as soon as the
  // window is.
  hand.handImage->SetAlpha(0.0f);
  hand.handRectTransform = &handRect;
  // The panel's top edge is at -230 + 55 = -175, a little above the hand's lower edge at -180.5;
  // made after the hand, the panel is drawn over it.
  RectTransform& textRect = ui::Rect(rect, "Hint", {.position = {0, -230}, .size = {760, 110}});
  ui::Picture(textRect, PanelSprite({760, 110}, 55), Palette::Ink.WithAlpha(0.85f));
  hand.textRectTransform = &textRect;
  hand.text = &ui::Label(ui::Fill(textRect, "Text"), hint, 48, Color::White());
  return rect;
}

}  // namespace

void BuildSwipeHandTutorial(engine::GameObject& root) {
  auto* hand = root.AddComponent<SwipeHandTutorial>();
  HandRoot(root, *hand, "向上滑动，把车开进停车场");
  // The move of this game is a swipe up from a queue's front vehicle, and back.
  hand->rightTo = {0.0f, 300.0f};
  hand->leftTo = {0.0f, 0.0f};
}

void BuildHintHand(engine::GameObject& root) {
  auto* hand = root.AddComponent<SwipeHandTutorial>();
  // The puzzle assistant aims it at the vehicle and sets the instruction for each hint.
  HandRoot(root, *hand, "滑动这辆车");
  // The other swipe tutorial leaves this flag and sets the two ends of the move; here the flag is
  // cleared and the ends keep their defaults.
  hand->startsGame = false;
}

void BuildTapHandTutorial(engine::GameObject& root) {
  auto* hand = root.AddComponent<TapHandTutorial>();
  RectTransform& rect = HandRoot(root, *hand, "点一下开始");
  RectTransform& ring = ui::Rect(rect, "Ring", {.size = {170, 170}});
  // The ring is made after the hand and the hint, so without this it would be drawn over them.
  ring.transform().SetAsFirstSibling();
  hand->tapImage = &ui::Picture(ring, IconSprite(Icon::TapRing), Color::White());
  hand->tapImage->SetAlpha(0.0f);
  hand->tapRectTransform = &ring;
}

void BuildEightSlideHandTutorial(engine::GameObject& root) {
  auto* hand = root.AddComponent<EightSlideHandTutorial>();
  RectTransform& rect = HandRoot(root, *hand, "随意滑动");
  // The animator sits on the root because the track finds its target by the path "Hand", the name
  // HandRoot gives the picture; renaming that child would break the animation.
  auto* animator = rect.gameObject().AddComponent<engine::Animator>();
  animator->AddState("Idle", {});
  // A figure eight (a lemniscate) through twelve keys, closed smoothly on itself.
  engine::AnimationTrack eight{.path = "Hand", .property = engine::AnimatedProperty::AnchoredPosition, .keys = {},
                               .interpolation = engine::KeyInterpolation::Smooth};
  constexpr int KEYS = 12;
  for (int i = 0; i < KEYS; ++i) {
    // The angle stops one step short of a full turn, as a thirteenth key would repeat the first.
    // Key 0 is (220, 0) at 0 s, key 3 is the crossing (0, 0) at 0.5 s, key 6 is (-220, 0) at 1 s.
    const float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / KEYS;
    const float d = 1.0f + std::sin(t) * std::sin(t);
    eight.keys.push_back({2.0f * static_cast<float>(i) / KEYS,
                          {220.0f * std::cos(t) / d, 220.0f * std::sin(t) * std::cos(t) / d}});
  }
  animator->AddState("Eight", {.length = 2.0f, .loop = true, .tracks = {eight}});
  animator->AddTrigger("Hand", "Eight");
}

void BuildTextFeedback(engine::GameObject& root) {
  RectTransform& rect = engine::RectTransform::Of(root);
  rect.SetSizeDelta({520, 160});
  root.AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
  auto* feedback = root.AddComponent<TextFeedback>();
  RectTransform& content = ui::Fill(rect, "Content");
  feedback->content = &content;
  feedback->textMesh = &ui::Label(content, "Feedback", 96, Color::Black());
}

void BuildEmojiFeedback(engine::GameObject& root) {
  auto emojis = std::make_shared<EmojiSpriteData>(EmojiSpriteData{.emojiDetails = {
                                          {FaceSprite(Face::Smile), EmojiType::SimpleSmile},
                                          {FaceSprite(Face::HeartEyes), EmojiType::HeartEyes},
                                          {FaceSprite(Face::Sad), EmojiType::Sad},
                                          {FaceSprite(Face::Laugh), EmojiType::SphereEyeLaugh},
                                          {FaceSprite(Face::Shy), EmojiType::Shy},
                                      }});
  RectTransform& rect = engine::RectTransform::Of(root);
  rect.SetSizeDelta({180, 180});
  root.AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
  auto* feedback = root.AddComponent<EmojiFeedback>();
  RectTransform& content = ui::Fill(rect, "Content");
  feedback->content = &content;
  // No sprite is set yet: the picture stays without a face until one is taken from the list.
  feedback->image = &ui::Picture(content, std::nullopt, Color::White());
  feedback->emojiSpriteData = std::move(emojis);
}

}  // namespace content::templates
