// The rating dialog: layout, star art and the answer.
#include "engine/services/ReviewDialog.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ShapePainter.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"
#include "engine/tween/Tweens.hpp"

#include <algorithm>

namespace engine {
namespace {

// Builds the rating card on its own canvas, takes one answer and then removes itself. Open hands
// over the launch state, builds the content and records the dialog in openDialog. The stars, the
// "not now" button and Escape all lead to Answer, which saves the value and starts Close. Close
// waits, fades and destroys the object, and OnDestroy then releases openDialog and completes the
// launch.
constexpr float CARD_WIDTH = 860.0f;   // layout units of a 1080 x 1920 reference screen
constexpr float CARD_HEIGHT = 620.0f;
constexpr float STAR_SIZE = 120.0f;
constexpr float STAR_GAP = 24.0f;
constexpr float THANKS_SECONDS = 0.6f;  // the lit stars stay this long before the dialog fades
constexpr float FADE_SECONDS = 0.2f;

const Color kLit = Color::Hex(0xFFC233);
const Color kUnlit = Color::Hex(0xD9DCE6);
const Color kInk = Color::Hex(0x2F3345);

ReviewDialog* openDialog = nullptr;

// Built once and shared by all five stars; the art is white so that each Image's colour alone
// makes it lit or unlit.
const std::shared_ptr<Texture2D>& StarTexture() {
  static const std::shared_ptr<Texture2D> texture = [] {
    ShapePainter p(128, 128);
    p.Fill(sdf::Grow(sdf::Star({64.0f, 62.0f}, 54.0f, 24.0f), 6.0f), Color::White());
    return p.Finish("ReviewStar");
  }();
  return texture;
}

const std::shared_ptr<Texture2D>& CardTexture() {
  static const std::shared_ptr<Texture2D> texture = [] {
    // Half of CARD_WIDTH x CARD_HEIGHT (860 x 620), so the art keeps its proportions when
    // stretched over the card.
    ShapePainter p(430, 310);
    p.Fill(sdf::RoundedBox({215.0f, 155.0f}, {213.0f, 153.0f}, 28.0f), Color::White());
    return p.Finish("ReviewCard");
  }();
  return texture;
}

RectTransform& Place(RectTransform& parent, const char* name, Vector2 position, Vector2 size) {
  RectTransform& rect = RectTransform::Create(name, &parent);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

Text& Label(RectTransform& parent, const char* name, Vector2 position, float size, std::string text) {
  auto* label = Place(parent, name, position, {CARD_WIDTH - 80.0f, size * 1.5f}).gameObject().AddComponent<Text>();
  label->SetText(std::move(text));
  label->SetFontSize(size);
  label->SetColor(kInk);
  label->SetHorizontalAlignment(HorizontalAlignment::Center);
  label->SetVerticalAlignment(VerticalAlignment::Middle);
  // Labels only show text; the one on "not now" covers its button and must not take the clicks
  // meant for it.
  label->SetRaycastTarget(false);
  return *label;
}

}  // namespace

ReviewDialog& ReviewDialog::Open(std::shared_ptr<ReviewOperation::State> launch) {
  RectTransform& root = RectTransform::Create("ReviewDialog");
  auto* canvas = root.gameObject().AddComponent<Canvas>();
  canvas->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({1080.0f, 1920.0f});
  canvas->SetMatchWidthOrHeight(0.5f);
  canvas->SetSortingOrder(SORTING_ORDER);
  auto* dialog = root.gameObject().AddComponent<ReviewDialog>();
  // Set only after AddComponent returns, so code that runs while the component is being added
  // cannot rely on it.
  dialog->launch = std::move(launch);
  dialog->Build();
  openDialog = dialog;
  return *dialog;
}

bool ReviewDialog::IsOpen() { return openDialog != nullptr; }

void ReviewDialog::Build() {
  RectTransform& root = RectTransform::Of(gameObject());
  group = gameObject().AddComponent<CanvasGroup>();
  group->SetAlpha(0.0f);
  // Realtime, as are the other tweens and the wait here, so a game paused through its time scale
  // does not hold the dialog up.
  UiTweens::Fade(*group, 1.0f, TweenDef{.duration = FADE_SECONDS, .ease = Ease::OutSine, .realtime = true});

  RectTransform& dim = RectTransform::Create("Dim", &root);
  // Anchors on opposite corners with a zero size delta stretch the dimming over the whole canvas,
  // whatever the screen's aspect ratio.
  dim.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  dim.SetSizeDelta({0.0f, 0.0f});
  dim.gameObject().AddComponent<Image>()->SetColor(Color(0.05f, 0.06f, 0.1f, 0.6f));

  RectTransform& card = Place(root, "Card", {0.0f, 0.0f}, {CARD_WIDTH, CARD_HEIGHT});
  auto* cardImage = card.gameObject().AddComponent<Image>();
  cardImage->SetSprite(UiSprite::FromTexture(CardTexture()));
  card.transform().SetLocalScale(Vector3(0.85f));
  Tweens::Scale(card.transform(), Vector3(1.0f),
                TweenDef{.duration = 0.3f, .ease = Ease::OutBack, .update = UpdateType::Frame, .realtime = true});

  Label(card, "Title", {0.0f, 205.0f}, 58.0f, "喜欢" + Application::productName() + "吗？");
  prompt = &Label(card, "Prompt", {0.0f, 115.0f}, 38.0f, "点一颗星为我们评分");
  prompt->SetColor(kInk.WithAlpha(0.7f));

  // Five stars and four gaps make 5 * 120 + 4 * 24 = 696 units. Centred on the card, the first
  // star sits at -348 + 60 = -288 and the rest follow every 144 units: -144, 0, 144 and 288.
  const float row = 5.0f * STAR_SIZE + 4.0f * STAR_GAP;
  for (int i = 0; i < 5; ++i) {
    const float x = -row * 0.5f + STAR_SIZE * 0.5f + static_cast<float>(i) * (STAR_SIZE + STAR_GAP);
    RectTransform& star = Place(card, "Star", {x, -5.0f}, {STAR_SIZE, STAR_SIZE});
    stars[i] = star.gameObject().AddComponent<Image>();
    stars[i]->SetSprite(UiSprite::FromTexture(StarTexture()));
    stars[i]->SetColor(kUnlit);
    // Copied into the listener, so each star keeps its own rating from 1 to 5 after the loop moves
    // on.
    const int value = i + 1;
    star.gameObject().AddComponent<Button>()->onClick.AddListener([this, value] { Answer(value); });
  }

  RectTransform& later = Place(card, "NotNow", {0.0f, -200.0f}, {360.0f, 96.0f});
  later.gameObject().AddComponent<Image>()->SetColor(Color::Clear());
  later.gameObject().AddComponent<Button>()->onClick.AddListener([this] { Answer(0); });
  Text& laterText = Label(later, "Label", {0.0f, 0.0f}, 40.0f, "以后再说");
  // Label makes its box 780 units wide for the card; this cuts it to the button's size.
  laterText.rectTransform().SetSizeDelta({360.0f, 96.0f});
  laterText.SetColor(Color::Hex(0x4A7BD0));
}

void ReviewDialog::Answer(int stars) {
  // The buttons still exist during the thank-you and the fade, so a second click must neither
  // overwrite the rating nor start another Close.
  if (answered) return;
  answered = true;
  const int value = std::clamp(stars, 0, 5);
  Prefs::SetInt(ReviewManager::STARS_KEY, value);
  // Saved before the closing animation, so quitting during the fade does not lose the answer.
  Prefs::Save();
  // A value of 3 lights indices 0 to 2, and 0 lights none. The parameter hides the member array,
  // hence this->.
  for (int i = 0; i < 5; ++i) this->stars[i]->SetColor(i < value ? kLit : kUnlit);
  if (value > 0) prompt->SetText("谢谢你的评分！");
  StartRoutine(Close());
}

Routine ReviewDialog::Close() {
  // Reads back what Answer has just stored: a rating leaves the thanks up for 0.6 seconds, while
  // "not now" goes straight to the fade.
  co_await WaitForSecondsRealtime{Prefs::GetInt(ReviewManager::STARS_KEY) > 0 ? THANKS_SECONDS : 0.0f};
  co_await UiTweens::Fade(*group, 0.0f, TweenDef{.duration = FADE_SECONDS, .realtime = true}).WaitForCompletion();
  // Comes after the fade has completed, since the tween works on this object's group.
  Destroy(&gameObject());
}

void ReviewDialog::Update() {
  if (!answered && Keyboard::GetKeyDown(KeyCode::Escape)) Answer(0);
}

void ReviewDialog::OnDestroy() {
  // Clears only its own entry, so a dialog that is not the recorded one leaves the record alone.
  if (openDialog == this) openDialog = nullptr;
  // The error stays NoError for a rating and "not now" alike, so the caller cannot tell them
  // apart. Done here rather than in Close, it also covers a dialog destroyed before any answer.
  if (launch != nullptr) launch->done = true;
}

}  // namespace engine
