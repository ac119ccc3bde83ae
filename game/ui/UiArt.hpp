// UiArt: the pictures and colours of the game's screens, painted by code. Every picture is
// a white mask (shaded where it has depth) that an Image tints with its colour, made once
// and kept; panels are made for the size they are shown at, so their corners stay round.
#pragma once

#include "engine/math/Color.hpp"
#include "engine/math/Math.hpp"
#include "engine/ui/UiSprite.hpp"

#include <memory>
#include <string_view>

namespace OrvelGames::UI::Art {

// The palette, matched to the board's mint ground and bright vehicles.
namespace Palette {
inline constexpr engine::Color Ink = engine::Color::Hex(0x2F3345);
inline constexpr engine::Color InkSoft = engine::Color::Hex(0x5B6178);
inline constexpr engine::Color Card = engine::Color::Hex(0xFFFFFF);
inline constexpr engine::Color Dim = engine::Color(0.09f, 0.11f, 0.17f, 0.55f);
inline constexpr engine::Color Play = engine::Color::Hex(0x34C77B);
inline constexpr engine::Color Gold = engine::Color::Hex(0xFFB81F);
inline constexpr engine::Color Blue = engine::Color::Hex(0x4F8CF0);
inline constexpr engine::Color Red = engine::Color::Hex(0xF25C54);
inline constexpr engine::Color Violet = engine::Color::Hex(0x9B6BF2);
inline constexpr engine::Color Off = engine::Color::Hex(0xC5CAD6);
inline constexpr engine::Color Title = engine::Color::Hex(0x1F8F5A);
}  // namespace Palette

enum class Icon {
  Play,
  Restart,
  Gear,
  Next,
  Speaker,
  Note,
  Vibrate,
  Shield,
  Close,
  Star,
  Hand,
  TapRing,
  Cross,
  Check,
  Dot,
  Confetti,
  Spinner,
  Hint,
  Undo,
  Eye,
  Motion,
};

engine::UiSprite IconSprite(Icon icon);
// A sprite showing the whole picture. A picture with a side that is a power of two is drawn
// from a copy in the lower-left corner of a texture with that side half as long again: a
// software renderer compiles its texture sampling once per kind of texture shape, and with no
// side a power of two the icons share the panels' and glyph pages' kind. A power of two times
// 1.5 keeps every mip level but the last (1 x 1) an exact box filter of the picture's own.
engine::UiSprite PictureSprite(const std::shared_ptr<const engine::Texture2D>& picture);
// The icon's picture itself (128 pixels square), for art that is baked into files.
std::shared_ptr<const engine::Texture2D> IconTexture(Icon icon);

// A rounded box of `size` layout units (drawn at half that many pixels, which is the
// reference screen's density at 540 pixels wide), corner radius in the same units.
engine::UiSprite PanelSprite(engine::Vector2 size, float corner);
// A pressable pill: a face over a darker lip at the bottom, with a soft top highlight.
engine::UiSprite ButtonSprite(engine::Vector2 size, float corner);
// A ribbon banner with folded tails.
engine::UiSprite BannerSprite(engine::Vector2 size);
// An on / off switch in its own colours (not a mask): grey with the knob left, or green
// with the knob right.
engine::UiSprite SwitchSprite(bool on);
// A round face with eyes and a mouth, for the emoji feedbacks (own colours, not a mask).
enum class Face { Smile, HeartEyes, Sad, Laugh, Shy };
engine::UiSprite FaceSprite(Face face);
// A soft round glow, bright in the middle and clear at the rim.
engine::UiSprite GlowSprite();

}  // namespace OrvelGames::UI::Art
