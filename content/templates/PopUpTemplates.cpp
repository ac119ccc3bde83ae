// The templates of the settings pop-up and the privacy page.
#include "content/ContentDirectory.hpp"
#include "content/templates/ScreenTemplates.hpp"

#include "content/templates/UiBuilder.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScaleToFit.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/ui/ScreenKeys.hpp"
#include "game/ui/SettingsPopUp.hpp"

#include <filesystem>

namespace content::templates {
namespace {

using namespace OrvelGames::UI::Art;
using OrvelGames::Systems::PopUps::BasePopUp;
using OrvelGames::Systems::PopUps::PopUpPanel;
using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// Builds the settings pop-up and the privacy page from one shared frame. PopUpFrame stretches the
// root over its parent and returns the card; the pop-up component is then added to the root, and
// the title, the close button and the content go onto the card. CloseButton needs that component,
// so it has to come after it. The settings component is handed its switches and the privacy button
// through fields, while the privacy page loads its text from disk as it is built.
constexpr float ROW_WIDTH = 760.0f;
constexpr float ROW_HEIGHT = 136.0f;
constexpr float ROW_GAP = 20.0f;
const Color kRow = Color::Hex(0xF1F4F9);

// Under the content folder in use, so it is looked up when the page is built.
std::filesystem::path PrivacyPolicyFile() { return content::ContentDirectory::Path() / "assets" / "PrivacyPolicy.txt"; }

// The dimmed, tap-to-close background of a pop-up and its card (the first child, which
// animates), shrunk to fit the screen. Returns the card.
RectTransform& PopUpFrame(engine::GameObject& root, Vector2 cardSize) {
  RectTransform& own = engine::RectTransform::Of(root);
  // Anchors at opposite corners with a zero size make the background follow its parent's size. No
  // sorting order is set here, so a pop-up depends on the canvas it is placed in.
  own.SetAnchors({0, 0}, {1, 1});
  own.SetSizeDelta({0, 0});
  ui::Picture(own, std::nullopt, Palette::Dim, true);
  // The whole background is one button. White in each state keeps the dim colour unchanged while
  // it is pressed.
  root.AddComponent<engine::Button>()->SetColors(
      {.normal = Color::White(), .pressed = Color::White(), .disabled = Color::White()});
  RectTransform& panel = ui::Rect(own, "Panel", {.size = cardSize});
  panel.gameObject().AddComponent<PopUpPanel>();
  panel.gameObject().AddComponent<engine::ScaleToFit>();
  ui::Picture(panel, PanelSprite(cardSize, 64), Color::White(), true);
  return panel;
}

void Title(RectTransform& card, const char* text, float top) {
  // `top` runs from the card's upper edge to the middle of the title: 90 puts the 120-high box
  // between 30 and 150, clear of the settings list at 190.
  ui::Label(ui::Rect(card, "Title", {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .position = {0, -top},
                                     .size = {700, 120}}),
            text, 80, Palette::Ink);
}

void CloseButton(RectTransform& card, BasePopUp& popUp) {
  engine::Button& close = ui::RoundButton(card, "CloseButton",
                                          {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-70, -70},
                                           .size = {110, 110}},
                                          Icon::Close, Palette::InkSoft);
  close.gameObject().AddComponent<OrvelGames::UI::DefaultButton>();
  // Takes the same path as a tap on the background, so both ways of closing behave alike. The
  // pop-up is captured by reference and must live as long as the button; it sits on the root above
  // this card.
  close.onClick.AddListener([&popUp] { popUp.OnBackgroundTap(); });
}

engine::Toggle& SwitchRow(RectTransform& list, const char* name, const char* label, Icon icon, const Color& colour) {
  // No position is given because the list's layout places the rows. Inside a row the label runs
  // from 170 to 530 and the switch from 580 to 730 of the 760 units, so a longer label has about
  // 50 to spare.
  RectTransform& row = ui::Rect(list, name, {.size = {ROW_WIDTH, ROW_HEIGHT}});
  ui::Picture(row, PanelSprite({ROW_WIDTH, ROW_HEIGHT}, 40), kRow);
  RectTransform& badge = ui::Rect(row, "Icon", {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f},
                                                .position = {85, 0}, .size = {104, 104}});
  ui::Picture(badge, IconSprite(Icon::Dot), colour);
  ui::Picture(ui::Rect(badge, "Glyph", {.size = {64, 64}}), IconSprite(icon), Color::White());
  ui::Label(ui::Rect(row, "Label", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f},
                                    .position = {170, 0}, .size = {360, 0}}),
            label, 58, Palette::Ink, engine::HorizontalAlignment::Left);
  return ui::Switch(row, "Switch", {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .position = {-105, 0},
                                    .size = {150, 88}});
}

}  // namespace

void BuildSettingsPopUp(engine::GameObject& root) {
  // Has to equal the number of SwitchRow calls below, since the heights of the list and the card
  // are computed from it and not from the rows themselves.
  constexpr int ROWS = 5;
  constexpr float LIST_TOP = 190.0f;
  // Five rows and four gaps: 5 * 136 + 4 * 20 = 760. The card becomes 190 + 760 + 290 = 1240 high;
  // of the last 290, the privacy button takes 150 and leaves 70 above and below.
  const float listHeight = ROWS * ROW_HEIGHT + (ROWS - 1) * ROW_GAP;
  RectTransform& card = PopUpFrame(root, {860, LIST_TOP + listHeight + 290});
  auto* popUp = root.AddComponent<OrvelGames::Systems::PopUps::SettingsPopUp>();
  Title(card, "设置", 90);
  CloseButton(card, *popUp);
  // The switches, one row each; more rows join the list.
  RectTransform& list = ui::Rect(card, "Switches", {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1},
                                                   .pivot = {0.5f, 1}, .position = {0, -LIST_TOP},
                                                   .size = {ROW_WIDTH, listHeight}});
  auto* layout = list.gameObject().AddComponent<engine::LayoutGroup>();
  layout->direction = engine::LayoutDirection::TopToBottom;
  // The same gap as in the height above; a different value here would make the rows miss the end
  // of the list.
  layout->spacing = ROW_GAP;
  popUp->soundToggle = &SwitchRow(list, "SoundRow", "音效", Icon::Speaker, Palette::Gold);
  popUp->musicToggle = &SwitchRow(list, "MusicRow", "音乐", Icon::Note, Palette::Violet);
  popUp->vibrationToggle = &SwitchRow(list, "VibrationRow", "振动", Icon::Vibrate, Palette::Red);
  popUp->colorBlindToggle = &SwitchRow(list, "ColorBlindRow", "色盲模式", Icon::Eye, Palette::Blue);
  popUp->reducedMotionToggle = &SwitchRow(list, "ReducedMotionRow", "减弱动效", Icon::Motion, Palette::Play);
  popUp->privacyPolicyButton =
      &ui::PillButton(card, "PrivacyPolicyButton",
                      {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 70},
                       .size = {560, 150}},
                      {.color = Palette::Blue, .icon = Icon::Shield, .label = "隐私政策", .labelSize = 58});
}

void BuildPrivacyPolicyPopUp(engine::GameObject& root) {
  RectTransform& card = PopUpFrame(root, {900, 1400});
  auto* popUp = root.AddComponent<OrvelGames::Systems::PopUps::PrivacyPolicyPopUp>();
  Title(card, "隐私政策", 90);
  CloseButton(card, *popUp);
  // A failed read turns into empty text, so the page still opens with its title and close button,
  // and the warning covers a missing and an empty file alike.
  std::string text = engine::AtomicFile::Read(PrivacyPolicyFile()).value_or("");
  if (text.empty()) engine::Log::Warning("Privacy policy '{}' is missing or empty", PrivacyPolicyFile().string());
  // The negative size insets the text by 60 at each side and 150 at top and bottom; moving it down
  // by 60 turns the latter into 210 under the title and 90 at the bottom.
  RectTransform& body = ui::Rect(card, "Body", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, -60},
                                               .size = {-120, -300}});
  engine::Text& label = ui::Label(body, text, 40, Palette::InkSoft, engine::HorizontalAlignment::Left);
  label.SetVerticalAlignment(engine::VerticalAlignment::Top);
  label.SetWordWrap(true);
  label.SetLineSpacing(1.25f);
}

}  // namespace content::templates
