// The window templates.
#include "content/templates/WindowTemplates.hpp"

#include <string>

#include "engine/core/Prefab.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/GameFailedWindow.hpp"
#include "game/ui/GamePlayWindow.hpp"
#include "game/ui/GameWonWindow.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/ToastMessageWindow.hpp"

namespace content::templates {
namespace {

using OrvelGames::Systems::Windows::WindowPrefab;

constexpr engine::Vector2 REFERENCE{1080.0f, 1920.0f};  // layout units of the reference screen
constexpr int SCREEN_ORDER = 20;    // the state screens, above the HUD
constexpr int TOAST_ORDER = 40;     // notices, above the screens
constexpr int LOADING_ORDER = 100;  // the loading cover, above everything
constexpr float TITLE_SIZE = 96.0f;   // layout units
constexpr float BUTTON_TEXT = 64.0f;  // layout units

const engine::Color INK = engine::Color::Hex(0x2F3345);
const engine::Color CARD = engine::Color::Hex(0xFBF7EE);
const engine::Color ACCENT = engine::Color::Hex(0xF2A541);

// Each builder comes through here exactly once, either directly or through Screen; calling both on
// one root would add a second canvas and a second group.
engine::RectTransform& FullScreen(engine::GameObject& root, int sortingOrder) {
  engine::RectTransform& rect = engine::RectTransform::Of(root);
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution(REFERENCE);
  canvas->SetMatchWidthOrHeight(0.5f);
  canvas->SetSortingOrder(sortingOrder);
  root.AddComponent<engine::CanvasGroup>();
  return rect;
}

// Anchors on the parent's corners with no size difference: the child keeps the parent's size when
// that changes.
engine::RectTransform& Stretched(const std::string& name, engine::RectTransform& parent) {
  engine::RectTransform& rect = engine::RectTransform::Create(name, &parent);
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  return rect;
}

// Paints the given rectangle itself, unlike Label, which makes a child. That lets one rectangle
// hold a coloured panel with text over it. Whether it takes touches is left at the image's
// default, so a caller that needs them to pass has to turn that off.
engine::Image& Panel(engine::RectTransform& rect, const engine::Color& color) {
  auto* image = rect.gameObject().AddComponent<engine::Image>();
  image->SetColor(color);
  return *image;
}

engine::Text& Label(const std::string& name, engine::RectTransform& parent, const std::string& text, float size,
                    const engine::Color& color) {
  engine::RectTransform& rect = Stretched(name, parent);
  auto* label = rect.gameObject().AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetHorizontalAlignment(engine::HorizontalAlignment::Center);
  label->SetVerticalAlignment(engine::VerticalAlignment::Middle);
  // The text lies over its button's panel, and the press has to reach the panel.
  label->SetRaycastTarget(false);
  return *label;
}

// Sets only size and position; anchors and pivot stay as Create leaves them, and the position is
// measured from there.
engine::RectTransform& Box(const std::string& name, engine::RectTransform& parent, const engine::Vector2& size,
                           const engine::Vector2& position) {
  engine::RectTransform& rect = engine::RectTransform::Create(name, &parent);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// A dimmed screen with a card holding the title; returns the card.
engine::RectTransform& Screen(engine::GameObject& root, const std::string& title, float dim) {
  engine::RectTransform& rect = FullScreen(root, SCREEN_ORDER);
  // Made before the card so that it is drawn behind it. `dim` is its opacity: 0.35 on the main
  // menu and 0.55 on the won and failed screens, so the view behind shows through more on the
  // menu.
  Panel(Stretched("Dim", rect), engine::Color(0.08f, 0.09f, 0.14f, dim));
  engine::RectTransform& card = Box("Card", rect, {820.0f, 620.0f}, {0.0f, 80.0f});
  Panel(card, CARD);
  // With centred pivots the card reaches 310 units up and down from its middle. The title takes 50
  // to 250 of that and ScreenButton's button -240 to -60, which leaves 110 between them; a change
  // to one box has to keep clear of the other.
  engine::RectTransform& titleRect = Box("Title", card, {760.0f, 200.0f}, {0.0f, 150.0f});
  Label("TitleText", titleRect, title, TITLE_SIZE, INK);
  return card;
}

// The place on the card is fixed, so a card has room for one such button; a second would cover the
// first. The caller adds the click listener to the returned button.
engine::Button& ScreenButton(engine::RectTransform& card, std::string_view name, const std::string& text) {
  engine::RectTransform& rect = Box(std::string(name), card, {560.0f, 180.0f}, {0.0f, -150.0f});
  Panel(rect, ACCENT);
  Label("Text", rect, text, BUTTON_TEXT, engine::Color::White());
  return *rect.gameObject().AddComponent<engine::Button>();
}

template <class T>
WindowPrefab Template(std::string_view name, void (*build)(engine::GameObject&)) {
  // The registry is asked first, so a second call reuses the prefab already there. If the name is
  // taken, `build` is ignored. T has to be the window component that `build` adds to the root:
  // nothing here ties the two together, and the compiler will not notice a mismatch.
  const engine::Prefab* prefab = engine::PrefabRegistry::Find(name);
  if (prefab == nullptr) prefab = &engine::PrefabRegistry::Register(std::string(name), build);
  return WindowPrefab::Of<T>(*prefab);
}

}  // namespace

void BuildMainMenuWindow(engine::GameObject& root) {
  // The card holds only the title here; no button is made.
  Screen(root, "Lotfill", 0.35f);
  root.AddComponent<OrvelGames::UI::MainMenuWindow>();
}

void BuildGamePlayWindow(engine::GameObject& root) {
  // Just a canvas and the window component, with no dimming and no card, so nothing is drawn over
  // the board by this template.
  FullScreen(root, SCREEN_ORDER);
  root.AddComponent<OrvelGames::UI::GamePlayWindow>();
}

void BuildGameWonWindow(engine::GameObject& root) {
  engine::RectTransform& card = Screen(root, "停车完成!", 0.55f);
  auto* window = root.AddComponent<OrvelGames::UI::GameWonWindow>();
  // The listener keeps a plain pointer to the window. That holds because the button lies under the
  // same root as the window component and goes away with it.
  ScreenButton(card, NEXT_BUTTON, "下一关").onClick.AddListener([window] { window->_NextButton(); });
}

void BuildGameFailedWindow(engine::GameObject& root) {
  engine::RectTransform& card = Screen(root, "再试一次", 0.55f);
  auto* window = root.AddComponent<OrvelGames::UI::GameFailedWindow>();
  ScreenButton(card, RETRY_BUTTON, "重来").onClick.AddListener([window] { window->_RetryButton(); });
  // Made after the card, so once active it lies over the retry button as well.
  engine::RectTransform& blocker = Stretched("Blocker", engine::RectTransform::Of(root));
  // Fully transparent: it is there to catch touches, not to be seen.
  Panel(blocker, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
  // It starts inactive, or it would cover the retry button from the start. The window gets the
  // object so that it can switch it on.
  blocker.gameObject().SetActive(false);
  window->blocker = &blocker.gameObject();
}

void BuildToastMessageWindow(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root, TOAST_ORDER);
  engine::RectTransform& panel = Box("TextPanel", rect, {760.0f, 140.0f}, {0.0f, 0.0f});
  // Neither the panel nor its label takes touches, so a notice never stops the player from using
  // what lies under it.
  Panel(panel, engine::Color(0.1f, 0.1f, 0.14f, 0.85f)).SetRaycastTarget(false);
  // A second group besides the one on the root: this one fades the panel and its text together and
  // leaves the root's group alone. It starts at zero, so an unused toast is invisible.
  auto* group = panel.gameObject().AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0.0f);
  engine::Text& text = Label("ToastText", panel, "", 52.0f, engine::Color::White());
  auto* window = root.AddComponent<OrvelGames::UI::ToastMessageWindow>();
  window->textCanvasGroup = group;
  window->textPanelRectTransform = &panel;
  window->toastText = &text;
}

void BuildLoadingWindow(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root, LOADING_ORDER);
  // The cover is opaque and made first, so it hides what is behind it and the title and hint are
  // drawn on top.
  Panel(Stretched("Cover", rect), engine::Color::Hex(0x3A4A6B));
  engine::RectTransform& title = Box("Title", rect, {900.0f, 200.0f}, {0.0f, 60.0f});
  Label("TitleText", title, "Lotfill", 140.0f, engine::Color::White());
  // The title's box ends at 60 - 100 = -40 and this one begins at -120 + 60 = -60, so the two
  // lines stay 20 units apart.
  engine::RectTransform& hint = Box("Hint", rect, {900.0f, 120.0f}, {0.0f, -120.0f});
  Label("HintText", hint, "加载中…", 56.0f, engine::Color(1.0f, 1.0f, 1.0f, 0.75f));
  root.AddComponent<OrvelGames::Systems::Windows::Loading::LoadingWindow>();
}

std::vector<WindowPrefab> RegisterWindowTemplates() {
  // The loading window is registered by name only; its WindowPrefab is dropped, so callers do not
  // find it in the returned list.
  Template<OrvelGames::Systems::Windows::Loading::LoadingWindow>(LOADING_WINDOW, &BuildLoadingWindow);
  return {
      Template<OrvelGames::UI::MainMenuWindow>(MAIN_MENU_WINDOW, &BuildMainMenuWindow),
      Template<OrvelGames::UI::GamePlayWindow>(GAME_PLAY_WINDOW, &BuildGamePlayWindow),
      Template<OrvelGames::UI::GameWonWindow>(GAME_WON_WINDOW, &BuildGameWonWindow),
      Template<OrvelGames::UI::GameFailedWindow>(GAME_FAILED_WINDOW, &BuildGameFailedWindow),
      Template<OrvelGames::UI::ToastMessageWindow>(TOAST_MESSAGE_WINDOW, &BuildToastMessageWindow),
  };
}

}  // namespace content::templates
