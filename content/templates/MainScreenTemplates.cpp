// The templates of the state screens, the toast, the loading cover, the pop-up host and the
// start-up loading bar.
#include "content/templates/GameOpenVeil.hpp"
#include "content/templates/ScreenTemplates.hpp"

#include "content/templates/UiBuilder.hpp"
#include "content/templates/WindowTemplates.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InvisibleGraphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScaleToFit.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/assist/HintButton.hpp"
#include "game/assist/UndoButton.hpp"
#include "game/ui/GameFailedWindow.hpp"
#include "game/ui/GameOpenLoading.hpp"
#include "game/ui/GamePlayWindow.hpp"
#include "game/ui/GameWonWindow.hpp"
#include "game/ui/LevelPanel.hpp"
#include "game/ui/NextButton.hpp"
#include "game/ui/PlayButton.hpp"
#include "game/ui/RateUsHandler.hpp"
#include "game/ui/RestartButton.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/ScreenKeys.hpp"
#include "game/ui/SettingsPopUp.hpp"
#include "game/ui/StaticMainCanvas.hpp"
#include "game/ui/ToastMessageWindow.hpp"
#include "game/ui/WinCelebration.hpp"

namespace content::templates {
namespace {

using namespace OrvelGames::UI;
using namespace OrvelGames::UI::Art;
using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using ui::Place;

// Assembles the object trees of the title, the in-play controls, the result screens, the toast,
// the covers and the level label. A builder turns its root into a window with a sorting order,
// adds the behaviour component and hangs pictures, labels and buttons below it. Wiring runs both
// ways: click listeners call into a component, and a component's fields are pointed at the parts
// it works on, so those parts must exist first. Backgrounds fill the window itself, while content
// goes into the safe area, often in a fixed-size column whose offsets count from its middle with
// up positive.
constexpr float CORNER_BUTTON = 132.0f;  // diameter of the round corner buttons
constexpr float CORNER_MARGIN = 36.0f;   // from the safe area's edges
constexpr float CORNER_GAP = 18.0f;      // between two buttons side by side
// Sized for the top row: two buttons end 36 + 132 + 18 + 132 = 318 units from the edge, and on a
// 940-unit screen the centred label starts at 470 - 150 = 320. A wider label or a larger button
// would make them overlap there.
constexpr float LEVEL_LABEL_WIDTH = 300.0f;

// The title screen uses this alpha as it is; the start-up cover keeps the colour but replaces the
// alpha with its own.
const Color kMintVeil = Color::Hex(0xD8F5E6, 0.94f);
constexpr float GAME_OPEN_VEIL_ALPHA = 0.8f;  // of the start-up cover over the loaded level
const Color kMint = Color::Hex(0xBFEBD3);

// A fixed-size column of content in the middle of the safe area, shrunk to fit small or
// short screens.
RectTransform& Stack(RectTransform& safe, Vector2 size) {
  RectTransform& stack = ui::Rect(safe, "Content", {.size = size});
  stack.gameObject().AddComponent<engine::ScaleToFit>();
  return stack;
}

// The game's name with its parking-sign badge, centred on `y` of the stack.
void Logo(RectTransform& stack, float y) {
  // The offset of 230 leaves a gap of 30: the title's top is at y + 105 and the 190-high badge
  // begins at y + 135. The badge ends at y + 325, so a stack needs at least that much above its
  // middle; with y = 250 it reaches 575 of the title screen's 620.
  RectTransform& badge = ui::Rect(stack, "Badge", {.position = {0, y + 230}, .size = {190, 190}});
  ui::Picture(badge, PanelSprite({190, 190}, 48), Palette::Blue);
  ui::Label(ui::Fill(badge, "Letter"), "P", 150, Color::White());
  ui::Label(ui::Rect(stack, "Title", {.position = {0, y}, .size = {940, 210}}), "Lotfill", 176, Palette::Title);
}

engine::Button& CornerButton(RectTransform& parent, const char* name, Vector2 anchor, Icon icon) {
  // With the pivot equal to the anchor, the offset runs from the button's own corner to the
  // matching corner of the parent, so the button's size plays no part in it. The top right anchor
  // {1, 1} gives an offset of {-36, -36} and the top left {0, 1} gives {36, -36}. Anchors are
  // meant to be 0 or 1; a centred 0.5 would be pushed aside as if it were left or bottom.
  const Vector2 pivot = anchor;
  const Vector2 offset{anchor.x > 0.5f ? -CORNER_MARGIN : CORNER_MARGIN,
                       anchor.y > 0.5f ? -CORNER_MARGIN : CORNER_MARGIN};
  return ui::RoundButton(parent, name,
                         {.anchorMin = anchor, .anchorMax = anchor, .pivot = pivot, .position = offset,
                          .size = Vector2(CORNER_BUTTON)},
                         icon, Palette::Ink);
}

// The second button from a top corner, towards the middle.
engine::Button& BesideCorner(RectTransform& parent, const char* name, Vector2 anchor, Icon icon) {
  // 36 + 132 + 18 = 186 units from the side edge to the near side of this button. It has to follow
  // the layout of CornerButton, which occupies the first 168.
  const float inward = CORNER_MARGIN + CORNER_BUTTON + CORNER_GAP;
  return ui::RoundButton(parent, name,
                         {.anchorMin = anchor, .anchorMax = anchor, .pivot = anchor,
                          .position = {anchor.x > 0.5f ? -inward : inward, -CORNER_MARGIN},
                          .size = Vector2(CORNER_BUTTON)},
                         icon, Palette::Ink);
}

void SettingsButton(engine::Button& button) {
  // The panel component lives on the button's own object, so the pointer held by the listener
  // refers to a neighbour of the button and not to some other screen.
  auto* panel = button.gameObject().AddComponent<OrvelGames::Systems::PopUps::SettingsPanel>();
  button.onClick.AddListener([panel] { panel->_OpenSettingsPopUp(); });
}

// A full-screen rectangle that catches every pointer, switched on to freeze a screen.
engine::GameObject& Blocker(RectTransform& root) {
  RectTransform& blocker = ui::Fill(root, "Blocker");
  blocker.gameObject().AddComponent<engine::InvisibleGraphic>();
  // Starts switched off, otherwise the screen would ignore input from the moment it is built. The
  // caller keeps the returned object to switch it on.
  blocker.gameObject().SetActive(false);
  return blocker.gameObject();
}

void Spinner(RectTransform& parent, Vector2 position, float size, const Color& color) {
  RectTransform& spinner = ui::Rect(parent, "Spinner", {.position = position, .size = Vector2(size)});
  ui::Picture(ui::Fill(spinner, "Arc"), IconSprite(Icon::Spinner), color);
  // The animator sits on the parent and reaches the picture through the path "Arc", so renaming
  // that child without changing the track would leave nothing to turn.
  auto* animator = spinner.gameObject().AddComponent<engine::Animator>();
  engine::AnimationClip turn{.length = 1.0f, .loop = true, .tracks = {}};
  // One turn per second at an even pace: -180 degrees at 0.5 s, then -359.6 at 0.999 s. The last
  // key stops just short of both the full turn and the clip's end, so the jump back to 0 on
  // looping is only 0.4 degrees and does not show.
  turn.tracks.push_back({.path = "Arc",
                         .property = engine::AnimatedProperty::RotationZ,
                         .keys = {{0.0f, {0, 0}}, {0.5f, {-180, 0}}, {0.999f, {-359.6f, 0}}},
                         .interpolation = engine::KeyInterpolation::Linear});
  animator->AddState("Turn", turn);
}

}  // namespace

void BuildMainMenuWindow(engine::GameObject& root) {
  // Shares the result screens' order, 30, which puts the title above the in-play controls at 20
  // and the level label at 19.
  RectTransform& rect = ui::WindowRoot(root, RESULT_ORDER);
  auto* window = root.AddComponent<MainMenuWindow>();
  ui::Picture(ui::Fill(rect, "Veil"), std::nullopt, kMintVeil, true);
  RectTransform& safe = ui::SafePanel(rect);
  RectTransform& stack = Stack(safe, {960, 1240});
  Logo(stack, 250);
  ui::Label(ui::Rect(stack, "Tagline", {.position = {0, 100}, .size = {940, 90}}), "把停车场停满！", 60,
            Palette::InkSoft);
  RectTransform& cars = ui::Rect(stack, "Cars", {.position = {0, -90}, .size = {600, 120}});
  const Color carColours[] = {Palette::Violet, Palette::Blue, Palette::Gold, Palette::Red};
  for (int i = 0; i < 4; ++i) {
    // Centres at -225, -75, 75 and 225, symmetric about the middle, with gaps of 150 - 110 = 40
    // between the cars. Another colour needs a new loop bound and a new starting offset as well.
    RectTransform& car = ui::Rect(cars, "Car", {.position = {-225.0f + 150.0f * i, 0}, .size = {110, 120}});
    ui::Picture(car, PanelSprite({110, 120}, 26), carColours[i]);
    ui::Picture(ui::Rect(car, "Window", {.position = {0, 18}, .size = {76, 34}}), PanelSprite({76, 34}, 10),
                Color::Hex(0x2F3345, 0.55f));
  }
  engine::Button& play = ui::PillButton(stack, "PlayButton", {.position = {0, -400}, .size = {640, 210}},
                                        {.color = Palette::Play, .icon = Icon::Play, .label = "开始", .labelSize = 92});
  auto* playButton = play.gameObject().AddComponent<PlayButton>();
  play.gameObject().AddComponent<DefaultButton>();
  // Play loads the level and puts the title away (it stays up after start-up until then).
  play.onClick.AddListener([playButton, window] {
    // Checked before anything else, so that a refused press leaves the title up instead of
    // removing it with no level on the way.
    if (!playButton->CanEnter()) return;
    playButton->_StartFirstLevel();
    window->Disappear(std::nullopt, std::nullopt, true);
  });
  SettingsButton(CornerButton(safe, "SettingsButton", {1, 1}, Icon::Gear));
}

void BuildGamePlayWindow(engine::GameObject& root) {
  RectTransform& rect = ui::WindowRoot(root, HUD_ORDER);
  root.AddComponent<GamePlayWindow>();
  RectTransform& safe = ui::SafePanel(rect);

  // One row along the top, in the band the level camera keeps the board below: restart and
  // undo on the left, the level label in the middle, hint and settings on the right. The
  // label is narrow enough for the row on a tall phone (about 940 layout units wide).
  engine::Button& restart = CornerButton(safe, "RestartButton", {0, 1}, Icon::Restart);
  auto* restartButton = restart.gameObject().AddComponent<RestartButton>();
  restart.onClick.AddListener([restartButton] { restartButton->_RestartLevel(); });

  engine::Button& undo = BesideCorner(safe, "UndoButton", {0, 1}, Icon::Undo);
  auto* undoButton = undo.gameObject().AddComponent<OrvelGames::Assist::UndoButton>();
  // The round button comes back without a handle to its picture, so the icon is looked up among
  // the children by name. If no child is called "Icon", the field is left unset.
  for (auto* image : undo.gameObject().GetComponentsInChildren<engine::Image>()) {
    if (image->name() == "Icon") undoButton->icon = image;
  }
  // The same ink that BesideCorner gives the icon when it is built; change both together, or the
  // icon's enabled colour will differ from its neighbours'.
  undoButton->iconColor = Palette::Ink;
  undoButton->disabledIconColor = Palette::Off;
  // Greyed out but still a button on any ground, so the player knows where undo will be.
  undo.SetColors({.normal = Color::White(), .pressed = undo.colors().pressed, .disabled = Color::Hex(0xDCE0E8)});
  undo.onClick.AddListener([undoButton] { undoButton->_Undo(); });

  SettingsButton(CornerButton(safe, "SettingsButton", {1, 1}, Icon::Gear));
  engine::Button& hint = BesideCorner(safe, "HintButton", {1, 1}, Icon::Hint);
  auto* hintButton = hint.gameObject().AddComponent<OrvelGames::Assist::HintButton>();
  hint.onClick.AddListener([hintButton] { hintButton->_ShowHint(); });

  // Built out of view to the right: it hangs from the bottom middle, and its left edge lies 1600 -
  // 270 = 1330 units from the centre, far beyond the 470 that half a 940-unit phone takes up.
  engine::Button& next = ui::PillButton(safe, "NextLevelButton",
                                        {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0},
                                         .position = {1600, 70}, .size = {540, 170}},
                                        {.color = Palette::Gold, .icon = Icon::Next, .label = "下一关", .labelSize = 68});
  auto* nextButton = next.gameObject().AddComponent<NextButton>();
  next.onClick.AddListener([nextButton] { nextButton->_NextLevel(); });
}

void BuildGameWonWindow(engine::GameObject& root) {
  RectTransform& rect = ui::WindowRoot(root, RESULT_ORDER);
  auto* window = root.AddComponent<GameWonWindow>();
  ui::Picture(ui::Fill(rect, "Dim"), std::nullopt, Palette::Dim, true);
  RectTransform& safe = ui::SafePanel(rect);
  RectTransform& stack = Stack(safe, {980, 1320});
  // The celebration is added before its parts, then receives the glow, the stars, the banner and
  // the confetti area as each is made. A part that is renamed keeps working, since the link is by
  // pointer and not by name.
  auto* celebration = root.AddComponent<WinCelebration>();

  RectTransform& glow = ui::Rect(stack, "Glow", {.position = {0, 330}, .size = {980, 980}});
  ui::Picture(glow, GlowSprite(), Palette::Gold.WithAlpha(0.75f));
  celebration->glow = &glow;
  for (int i = 0; i < 3; ++i) {
    // The middle star is larger and 45 units higher than its neighbours, forming an arch. The side
    // stars end 120 units from the centre and the middle one 100, which leaves 20 between them.
    const float size = i == 1 ? 200.0f : 160.0f;
    RectTransform& star = ui::Rect(stack, "Star", {.position = {-200.0f + 200.0f * i, i == 1 ? 590.0f : 545.0f},
                                                   .size = Vector2(size)});
    ui::Picture(star, IconSprite(Icon::Star), Palette::Gold);
    // Stored in loop order, so the list runs from left to right.
    celebration->stars.emplace_back(&star);
  }
  RectTransform& banner = ui::Rect(stack, "Banner", {.position = {0, 340}, .size = {900, 250}});
  ui::Picture(banner, BannerSprite({900, 250}), Palette::Red);
  // The label takes the upper 62 percent of the banner: its lower edge is at 0.38 * 250 = 95 units
  // and its height is 155. The zero size adds nothing to the anchored area.
  ui::Label(ui::Rect(banner, "Label", {.anchorMin = {0, 0.38f}, .anchorMax = {1, 1}, .size = {0, 0}}), "过关！", 110,
            Color::White());
  celebration->banner = &banner;
  ui::Label(ui::Rect(stack, "Message", {.position = {0, 120}, .size = {940, 90}}), "太棒了，停车场停满了！", 56,
            Color::White());

  engine::Button& next = ui::PillButton(stack, std::string(NEXT_BUTTON), {.position = {0, -250}, .size = {620, 200}},
                                        {.color = Palette::Play, .icon = Icon::Next, .label = "继续", .labelSize = 88});
  next.gameObject().AddComponent<DefaultButton>();
  next.onClick.AddListener([window] { window->_NextButton(); });
  root.AddComponent<OrvelGames::RateUs::RateUsHandler>();
  root.AddComponent<OrvelGames::RateUs::RequestRateUsOnEnable>();
  // A child of the window and not of the stack, so the area covers the whole screen, outside the
  // safe area too, and is not shrunk with the content. It is made after the stack and the dim
  // background.
  celebration->confettiArea = &ui::Fill(rect, "Confetti");
}

void BuildGameFailedWindow(engine::GameObject& root) {
  RectTransform& rect = ui::WindowRoot(root, RESULT_ORDER);
  auto* window = root.AddComponent<GameFailedWindow>();
  ui::Picture(ui::Fill(rect, "Dim"), std::nullopt, Palette::Dim, true);
  RectTransform& safe = ui::SafePanel(rect);
  RectTransform& stack = Stack(safe, {900, 1120});
  RectTransform& card = ui::Rect(stack, "Card", {.position = {0, -20}, .size = {860, 820}});
  ui::Picture(card, PanelSprite({860, 820}, 64), Color::White());
  // Centred exactly on the card's top edge, half of it standing out: the card's middle is at -20
  // and half its height is 410, which gives 390. If the card moves or changes height, this value
  // has to follow. The badge belongs to the stack and not to the card.
  RectTransform& badge = ui::Rect(stack, "Badge", {.position = {0, 390}, .size = {240, 240}});
  ui::Picture(badge, IconSprite(Icon::Dot), Palette::Red);
  ui::Picture(ui::Rect(badge, "Cross", {.size = {130, 130}}), IconSprite(Icon::Close), Color::White());
  ui::Label(ui::Rect(stack, "Title", {.position = {0, 170}, .size = {800, 130}}), "失败了", 100, Palette::Ink);
  ui::Label(ui::Rect(stack, "Message", {.position = {0, 50}, .size = {800, 80}}), "别灰心，再试一次！", 54,
            Palette::InkSoft);
  engine::Button& retry = ui::PillButton(stack, std::string(RETRY_BUTTON), {.position = {0, -220}, .size = {580, 190}},
                                         {.color = Palette::Blue, .icon = Icon::Restart, .label = "重试", .labelSize = 84});
  retry.gameObject().AddComponent<DefaultButton>();
  retry.onClick.AddListener([window] { window->_RetryButton(); });
  // Made last and on the window itself, so that it spans the retry button and the dimmed edges
  // outside the safe area alike.
  window->blocker = &Blocker(rect);
}

void BuildToastMessageWindow(engine::GameObject& root) {
  RectTransform& rect = ui::WindowRoot(root, TOAST_ORDER);
  auto* window = root.AddComponent<ToastMessageWindow>();
  RectTransform& safe = ui::SafePanel(rect);
  // The slot fixes the place, 28 percent up the safe area, and the panel inside it is what the
  // window is given. The panel can therefore be moved around its own zero without knowing where on
  // the screen the toast belongs.
  RectTransform& slot = ui::Rect(safe, "ToastSlot", {.anchorMin = {0.5f, 0.28f}, .anchorMax = {0.5f, 0.28f},
                                                    .size = {780, 140}});
  RectTransform& panel = ui::Rect(slot, "TextPanel", {.size = {780, 140}});
  auto* group = panel.gameObject().AddComponent<engine::CanvasGroup>();
  // The toast is built invisible and without text; it can be seen only once the group's alpha is
  // raised.
  group->SetAlpha(0.0f);
  ui::Picture(panel, PanelSprite({780, 140}, 70), Palette::Ink.WithAlpha(0.92f));
  window->textCanvasGroup = group;
  window->textPanelRectTransform = &panel;
  window->toastText = &ui::Label(ui::Fill(panel, "Text"), "", 54, Color::White());
}

void BuildLoadingWindow(engine::GameObject& root) {
  // Order 80 covers the screens, the pop-ups and the toast, but stays below the start-up cover at
  // 90.
  RectTransform& rect = ui::WindowRoot(root, LOADING_ORDER);
  root.AddComponent<OrvelGames::Systems::Windows::Loading::LoadingWindow>();
  ui::Picture(ui::Fill(rect, "Cover"), std::nullopt, kMint, true);
  RectTransform& stack = Stack(ui::SafePanel(rect), {960, 900});
  Logo(stack, 80);
  Spinner(stack, {0, -260}, 150, Palette::Play);
}

RectTransform& BuildLevelLabel() {
  engine::GameObject& root = *engine::GameObject::Create("LevelLabel");
  // One step below the in-play controls, on a canvas of its own, so the label does not depend on
  // the game window being built.
  RectTransform& safe = ui::SafePanel(ui::WindowRoot(root, HUD_ORDER - 1));
  // The extra 6 units line the label up with the corner buttons: their centres are 36 + 66 = 102
  // below the safe area's top, and so is the middle of this 120-high panel, 42 + 60.
  RectTransform& level = ui::Rect(safe, "LevelPanel",
                                  {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1},
                                   .position = {0, -CORNER_MARGIN - 6}, .size = {LEVEL_LABEL_WIDTH, 120}});
  ui::Picture(level, PanelSprite({LEVEL_LABEL_WIDTH, 120}, 60), Color::White().WithAlpha(0.92f));
  auto* panel = level.gameObject().AddComponent<LevelPanel>();
  panel->levelText = &ui::Label(ui::Fill(level, "LevelText"), "", 64, Palette::Ink);
  return level;
}

void BuildStaticMainCanvas(engine::GameObject& root) {
  // Order 50 puts the pop-ups above the result screens at 30 and below the toast at 60, so a
  // message can still be read over an open pop-up.
  RectTransform& rect = ui::WindowRoot(root, POPUP_HOST_ORDER);
  root.AddComponent<StaticMainCanvas>();
  ui::SafePanel(rect);
}

void BuildGameOpenLoading() {
  engine::GameObject& root = *engine::GameObject::Create("GameOpenLoading");
  RectTransform& rect = ui::WindowRoot(root, GAME_OPEN_ORDER);
  auto* veil = root.AddComponent<GameOpenVeil>();
  // The cover starts in plain mint. The component holds both the picture and the thinner colour to
  // use over the loaded level, where the alpha is 0.8 instead of 0.94.
  veil->cover = &ui::Picture(ui::Fill(rect, "Cover"), std::nullopt, kMint, true);
  veil->veil = kMintVeil.WithAlpha(GAME_OPEN_VEIL_ALPHA);
  RectTransform& stack = Stack(ui::SafePanel(rect), {960, 1000});
  Logo(stack, 160);
  ui::Label(ui::Rect(stack, "Tagline", {.position = {0, 20}, .size = {940, 90}}), "把停车场停满！", 58, Palette::InkSoft);

  RectTransform& bar = ui::Rect(stack, "Bar", {.position = {0, -260}, .size = {720, 64}});
  ui::Picture(bar, PanelSprite({720, 64}, 32), Color::White().WithAlpha(0.85f));
  auto* slider = bar.gameObject().AddComponent<engine::Slider>();
  // The bar only displays progress, so the player must not be able to drag it.
  slider->SetInteractable(false);
  // A slider that takes no input is in its disabled state, so that colour has to be white too, or
  // the bar could be tinted.
  slider->SetColors({.normal = Color::White(), .pressed = Color::White(), .disabled = Color::White()});
  // Stretched to the bar and 16 units smaller each way, which leaves a rim of 8 on every side. The
  // result, 704 by 48, is the size the fill's sprite is drawn for below.
  RectTransform& fillArea = ui::Rect(bar, "FillArea", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-16, -16}});
  RectTransform& fill = ui::Fill(fillArea, "Fill");
  ui::Picture(fill, PanelSprite({704, 48}, 24), Palette::Play);
  slider->SetFillRect(&fill);
  auto* loading = root.AddComponent<OrvelGames::UI::GameOpenLoadings::GameOpenLoading>();
  loading->slider = slider;
  loading->percentageText = &ui::Label(ui::Rect(stack, "Percentage", {.position = {0, -360}, .size = {400, 80}}), "0%",
                                       52, Palette::Ink);
}

}  // namespace content::templates
