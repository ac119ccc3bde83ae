// UiBuilder: the few building blocks every screen template is made of: placed rectangles,
// tinted pictures, labels, pressable pill and round buttons, switches, and the window root
// with its canvas. Sizes are layout units of the 1080 x 1920 reference screen.
#pragma once

#include "engine/math/Color.hpp"
#include "engine/math/Math.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UiArt.hpp"

#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Toggle;
}  // namespace engine

namespace content::templates::ui {

inline constexpr float REFERENCE_WIDTH = 1080.0f;
inline constexpr float REFERENCE_HEIGHT = 1920.0f;

struct Place {
  engine::Vector2 anchorMin{0.5f};
  engine::Vector2 anchorMax{0.5f};
  engine::Vector2 pivot{0.5f};
  engine::Vector2 position{0.0f};
  engine::Vector2 size{100.0f};
};

// A child rectangle; with `stretch` it fills its parent (size then adds to it).
engine::RectTransform& Rect(engine::RectTransform& parent, const std::string& name, const Place& place);
engine::RectTransform& Fill(engine::RectTransform& parent, const std::string& name);

engine::Image& Picture(engine::RectTransform& rect, std::optional<engine::UiSprite> sprite, const engine::Color& color,
                       bool raycast = false);
engine::Text& Label(engine::RectTransform& rect, const std::string& text, float size, const engine::Color& color,
                    engine::HorizontalAlignment align = engine::HorizontalAlignment::Center);

struct ButtonLook {
  engine::Color color = OrvelGames::UI::Art::Palette::Play;
  std::optional<OrvelGames::UI::Art::Icon> icon;
  std::string label;
  float labelSize = 64.0f;
};
// A pill button (face over a darker lip) with an optional icon left of its label.
engine::Button& PillButton(engine::RectTransform& parent, const std::string& name, const Place& place,
                           const ButtonLook& look);
// A round white button with a coloured icon, for corners of the screen.
engine::Button& RoundButton(engine::RectTransform& parent, const std::string& name, const Place& place,
                            OrvelGames::UI::Art::Icon icon, const engine::Color& iconColor);
// An on / off switch.
engine::Toggle& Switch(engine::RectTransform& parent, const std::string& name, const Place& place);

// Makes `root` a full-screen window root: rectangle, canvas in front of the others by
// `sortingOrder`, and a canvas group. Returns its rectangle.
engine::RectTransform& WindowRoot(engine::GameObject& root, int sortingOrder);
// A SafeArea panel filling `parent`.
engine::RectTransform& SafePanel(engine::RectTransform& parent);

}  // namespace content::templates::ui
