// The screens' building blocks.
#include "content/templates/UiBuilder.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/audio/SoundSystem.hpp"
#include "game/audio/UiSoundComponent.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/SafeArea.hpp"

namespace content::templates::ui {

using namespace OrvelGames::UI::Art;

namespace {

using OrvelGames::Systems::Orvel;
using OrvelGames::Systems::AudioSystems::SoundType;
namespace Sounds = OrvelGames::Systems::AudioSystems::SoundSystem;

// A button's click, or a toggle's on and off sounds, from the sound system the first scene
// runs; a template built where there is none stays silent. The title is built while the
// systems wake, before the sound system has registered: its sounds are read from the scene's
// system all the same (its list of sounds is set when the scene is built).
void GiveSound(engine::GameObject& object, SoundType sound, std::optional<SoundType> offSound = std::nullopt) {
  const Sounds::SoundSystem* system = Orvel::FindRegisteredSystem<Sounds::SoundSystem>();
  if (system == nullptr) system = engine::FindObjectOfType<Sounds::SoundSystem>();
  if (system == nullptr) return;
  // Added only once a system is found, so a silent object carries no sound component at all.
  auto* component = object.AddComponent<Sounds::UiSoundComponent>();
  component->sound = system->GetSoundData("", sound);
  if (offSound) component->offSound = system->GetSoundData("", *offSound);
}

}  // namespace

// Size is added to the span between the anchors. With both anchors at one point it is the real
// size; with anchors at 0 and 1 it is the difference from the parent, so {0, -9} gives the
// parent's width and 9 units less height.
engine::RectTransform& Rect(engine::RectTransform& parent, const std::string& name, const Place& place) {
  engine::RectTransform& rect = engine::RectTransform::Create(name, &parent);
  rect.SetAnchors(place.anchorMin, place.anchorMax);
  rect.SetPivot(place.pivot);
  rect.SetSizeDelta(place.size);
  rect.SetAnchoredPosition(place.position);
  return rect;
}

engine::RectTransform& Fill(engine::RectTransform& parent, const std::string& name) {
  // The zero size must be spelled out: Place defaults to 100, which would make the child 100 units
  // larger than its parent each way.
  return Rect(parent, name, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
}

engine::Image& Picture(engine::RectTransform& rect, std::optional<engine::UiSprite> sprite, const engine::Color& color,
                       bool raycast) {
  auto* image = rect.gameObject().AddComponent<engine::Image>();
  image->SetSprite(sprite);
  image->SetColor(color);
  // Off unless asked for, so that decoration laid over a button does not take the press meant for
  // it.
  image->SetRaycastTarget(raycast);
  return *image;
}

engine::Text& Label(engine::RectTransform& rect, const std::string& text, float size, const engine::Color& color,
                    engine::HorizontalAlignment align) {
  auto* label = rect.gameObject().AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetHorizontalAlignment(align);
  label->SetVerticalAlignment(engine::VerticalAlignment::Middle);
  // Text lies over buttons, and the press has to reach the picture below it.
  label->SetRaycastTarget(false);
  return *label;
}

engine::Button& PillButton(engine::RectTransform& parent, const std::string& name, const Place& place,
                           const ButtonLook& look) {
  engine::RectTransform& rect = Rect(parent, name, place);
  // This picture on the button's own rectangle is the one that takes presses. Its shape, the lip
  // and the icon are all worked out from place.size, so `place` needs a real size and anchors at
  // one point, not stretched ones.
  Picture(rect, ButtonSprite(place.size, place.size.y * 0.5f), look.color, true);
  auto* button = rect.gameObject().AddComponent<engine::Button>();
  GiveSound(rect.gameObject(), SoundType::ButtonClick);
  // The bottom 9% of the button stays uncovered as the lip. At 200 units high the lip is 18, and
  // the face is 182 high and raised by 9, which keeps its top level with the button's top.
  const float lip = place.size.y * 0.09f;
  engine::RectTransform& face = Rect(rect, "Face", {.anchorMin = {0, 0}, .anchorMax = {1, 1},
                                                    .position = {0, lip * 0.5f}, .size = {0, -lip}});
  const float iconSize = place.size.y * 0.5f;
  const bool hasLabel = !look.label.empty();
  if (look.icon) {
    // Beside a label the icon is placed from the left end by the height, so it keeps its distance
    // from the rounded end at any width: at 600 x 200 its centre is at -300 + 124 = -176. Alone,
    // it is centred.
    const float x = hasLabel ? -place.size.x * 0.5f + place.size.y * 0.62f : 0.0f;
    Picture(Rect(face, "Icon", {.position = {x, 0}, .size = {iconSize, iconSize}}), IconSprite(*look.icon),
            engine::Color::White());
  }
  if (hasLabel) {
    // Moving the label by the shift and narrowing it by twice as much keeps its right edge in
    // place and moves only the left one. At 600 x 200 the shift is 60 and the label spans -180 to
    // 300.
    const float shift = look.icon ? place.size.y * 0.3f : 0.0f;
    engine::RectTransform& text = Rect(face, "Label", {.anchorMin = {0, 0}, .anchorMax = {1, 1},
                                                       .position = {shift, 0}, .size = {-shift * 2, 0}});
    Label(text, look.label, look.labelSize, engine::Color::White());
  }
  return *button;
}

engine::Button& RoundButton(engine::RectTransform& parent, const std::string& name, const Place& place,
                            Icon icon, const engine::Color& iconColor) {
  engine::RectTransform& rect = Rect(parent, name, place);
  // The corner radius is half the width, so the button is round only when place.size is square.
  Picture(rect, ButtonSprite(place.size, place.size.x * 0.5f), engine::Color::White(), true);
  auto* button = rect.gameObject().AddComponent<engine::Button>();
  GiveSound(rect.gameObject(), SoundType::ButtonClick);
  const float lip = place.size.y * 0.09f;
  // There is no separate face here, so the icon itself is raised by half the lip to sit centred on
  // the part above it. At 100 units the icon is 52 wide and raised by 4.5.
  Picture(Rect(rect, "Icon", {.position = {0, lip * 0.5f}, .size = place.size * 0.52f}), IconSprite(icon), iconColor);
  return *button;
}

engine::Toggle& Switch(engine::RectTransform& parent, const std::string& name, const Place& place) {
  engine::RectTransform& rect = Rect(parent, name, place);
  // The off picture is on the switch itself and takes the presses; the on picture lies over it as
  // the toggle's graphic, so showing or hiding that one picture changes the look.
  Picture(rect, SwitchSprite(false), engine::Color::White(), true);
  auto* toggle = rect.gameObject().AddComponent<engine::Toggle>();
  GiveSound(rect.gameObject(), SoundType::ToggleButtonEnabled, SoundType::ToggleButtonDisabled);
  engine::Image& on = Picture(Fill(rect, "On"), SwitchSprite(true), engine::Color::White());
  toggle->SetGraphic(&on);
  return *toggle;
}

engine::RectTransform& WindowRoot(engine::GameObject& root, int sortingOrder) {
  engine::RectTransform& rect = engine::RectTransform::Of(root);
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({REFERENCE_WIDTH, REFERENCE_HEIGHT});
  // Halfway between matching the width and the height, so on screens of another shape neither side
  // alone sets the scale.
  canvas->SetMatchWidthOrHeight(0.5f);
  canvas->SetSortingOrder(sortingOrder);
  // The group covers everything under the root, so a window can be faded or made untouchable as a
  // whole.
  root.AddComponent<engine::CanvasGroup>();
  return rect;
}

engine::RectTransform& SafePanel(engine::RectTransform& parent) {
  // The panel is a child of its own, so a background put directly on `parent` still reaches the
  // screen's edges.
  engine::RectTransform& safe = Fill(parent, "SafeArea");
  safe.gameObject().AddComponent<OrvelGames::SafeAreaContents::SafeArea>();
  return safe;
}

}  // namespace content::templates::ui
