// Painting the coin icon and the counter's pill.
#include "content/templates/CurrencyArt.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/math/Color.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/ui/UiArt.hpp"

namespace content::templates {
namespace {

constexpr int COIN_SIZE = 128;        // pixels
constexpr int PILL_WIDTH = 256;       // pixels
constexpr int PILL_HEIGHT = 96;       // pixels
constexpr float PI = 3.14159265f;

// Smooth step from 0 at edge0 to 1 at edge1, flat at both ends. Smooth(0.94, 0.97, 0.955) has t =
// 0.5 and gives 0.25 * 2 = 0.5. The edges must differ, or the division is by zero.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Clamps t because callers overshoot: the face light 0.5 + 0.6 * py reaches 1.1 at py = 1.
engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
  return engine::Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

// Clamping before the cast keeps a value above 1 from wrapping to a dark byte. Rounds to nearest:
// 0.5 becomes 127.5, then 128.
engine::Color32 ToBytes(const engine::Color& c, float alpha) {
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(alpha)};
}

// Signed distance to a five-pointed star of outer radius r (negative inside).
float StarDistance(float x, float y, float r) {
  const float angle = std::atan2(x, y);
  const float sector = 2.0f * PI / 5.0f;
  // Folds the angle into one sector of 72 degrees, from -36 to 36 round a tip, so one tip serves
  // for all five. For 50 degrees: 50 + 180 + 36 = 266, modulo 72 is 50, minus 36 is 14.
  const float a = std::fmod(angle + PI + sector / 2.0f, sector) - sector / 2.0f;
  const float radius = std::hypot(x, y);
  // The absolute value mirrors the sector's two halves onto each other, which leaves a single edge
  // to measure against.
  const float px = std::abs(radius * std::sin(a));
  const float py = radius * std::cos(a);
  // The edge from the tip (0, r) to the inner corner at 0.45 r, half a sector round.
  const float ix = 0.45f * r * std::sin(sector / 2.0f);
  const float iy = 0.45f * r * std::cos(sector / 2.0f);
  const float ex = ix;
  const float ey = iy - r;
  // Position of the nearest point along the edge, 0 at the tip and 1 at the inner corner. The
  // clamp keeps it on the edge, so past either end the distance is to that end.
  const float t = std::clamp((px * ex + (py - r) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
  const float dx = px - ex * t;
  const float dy = py - r - ey * t;
  // The cross product tells the side of the edge. At the centre px and py are 0, which leaves -ex
  // * r, so inside is negative.
  const float side = ex * (py - r) - ey * px;
  return std::hypot(dx, dy) * (side > 0.0f ? 1.0f : -1.0f);
}

std::shared_ptr<engine::Texture2D> PaintCoin() {
  const engine::Color rimDark = engine::Color::Hex(0xB9770E);
  const engine::Color rim = engine::Color::Hex(0xF2A81D);
  const engine::Color face = engine::Color::Hex(0xFFC93C);
  const engine::Color faceLight = engine::Color::Hex(0xFFE07A);
  const engine::Color star = engine::Color::Hex(0xE89611);
  auto texture = std::make_shared<engine::Texture2D>(COIN_SIZE, COIN_SIZE);
  texture->name = "CoinIcon";
  const float c = COIN_SIZE / 2.0f;
  for (int y = 0; y < COIN_SIZE; ++y) {
    for (int x = 0; x < COIN_SIZE; ++x) {
      // The half pixel samples at pixel centres, which keeps the coin symmetric: x = 0 gives
      // -0.992 and x = 127 gives 0.992.
      const float px = (x + 0.5f - c) / c;  // -1 .. 1, y up
      const float py = (y + 0.5f - c) / c;
      const float r = std::hypot(px, py);
      // Opaque up to 0.94 of the half width, gone from 0.97 on: a soft edge of about two pixels.
      // Pixels outside are not written.
      const float alpha = 1.0f - Smooth(0.94f, 0.97f, r);
      if (alpha <= 0.0f) continue;
      // Rim lit from the top left, face with a soft vertical light, star pressed in.
      engine::Color color = Mix(rimDark, rim, 0.5f + 0.5f * (py - px) * 0.7f);
      // Also limits the star further down, so that it cannot spill onto the rim.
      const float faceMask = 1.0f - Smooth(0.76f, 0.79f, r);
      const engine::Color faceColor = Mix(face, faceLight, 0.5f + 0.6f * py);
      color = Mix(color, faceColor, faceMask);
      // Product of a rise and a fall: zero below 0.70, full from 0.72 to 0.74, zero again above
      // 0.76.
      const float ring = Smooth(0.70f, 0.72f, r) * (1.0f - Smooth(0.74f, 0.76f, r));
      color = Mix(color, rim, ring * 0.8f);
      const float inStar = 1.0f - Smooth(-0.01f, 0.02f, StarDistance(px, py + 0.02f, 0.46f));
      color = Mix(color, star, inStar * faceMask);
      // A flattened bell, 1 at (-0.35, 0.42) and down to about 0.37 at 0.16 to the side or 0.09
      // above or below.
      const float shine = std::exp(-(std::pow((px + 0.35f) / 0.16f, 2.0f) + std::pow((py - 0.42f) / 0.09f, 2.0f)));
      color = Mix(color, engine::Color::White(), shine * 0.8f);
      texture->SetPixel(x, y, ToBytes(color, alpha));
    }
  }
  return texture;
}

std::shared_ptr<engine::Texture2D> PaintPill() {
  auto texture = std::make_shared<engine::Texture2D>(PILL_WIDTH, PILL_HEIGHT);
  texture->name = "CurrencyPill";
  const float radius = PILL_HEIGHT / 2.0f;
  for (int y = 0; y < PILL_HEIGHT; ++y) {
    for (int x = 0; x < PILL_WIDTH; ++x) {
      // Nearest point on the pill's middle line, which runs from x = 48 to 208. Between those the
      // distance is purely vertical; beyond them it rounds the ends.
      const float cx = std::clamp(x + 0.5f, radius, PILL_WIDTH - radius);
      // Negative inside. The 1.5 pixels taken off the radius leave room for the fade, which ends
      // 47.5 pixels from the middle line, within the 48 available.
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - radius) - (radius - 1.5f);
      const float alpha = 1.0f - Smooth(-1.0f, 1.0f, d);
      if (alpha <= 0.0f) continue;
      // A slightly darker lower band gives the pill some depth.
      const float shade = 0.86f + 0.14f * Smooth(radius * 0.4f, radius * 1.2f, y + 0.5f);
      // Plain grey, so that the showing image's colour can tint it; the shade climbs from 0.86 at
      // y = 19.2 to 1 at y = 57.6.
      texture->SetPixel(x, y, ToBytes(engine::Color(shade, shade, shade), alpha));
    }
  }
  return texture;
}

}  // namespace

// The pictures are painted once; each engine's texture registry takes them on first use.
std::shared_ptr<const engine::Texture2D> CoinIconTexture() {
  // Painted at the first call and shared by later ones, so callers get a const texture.
  static const std::shared_ptr<const engine::Texture2D> texture = PaintCoin();
  return texture;
}

engine::UiSprite CoinIconSprite() { return OrvelGames::UI::Art::PictureSprite(CoinIconTexture()); }

engine::UiSprite PillSprite() {
  static const std::shared_ptr<const engine::Texture2D> texture = PaintPill();
  return engine::UiSprite::FromTexture(texture);
}

// An unknown name is no error here; LoadCurrency turns the empty result into a warning.
std::optional<engine::UiSprite> CurrencyIconNamed(std::string_view name) {
  if (name == "Coin") return CoinIconSprite();
  return std::nullopt;
}

}  // namespace content::templates
