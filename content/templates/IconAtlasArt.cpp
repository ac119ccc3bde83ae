// Painting the icon atlas: each sprite's art box-filtered into its rectangle.
#include "content/templates/IconAtlasArt.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/templates/CurrencyArt.hpp"
#include "game/ui/UiArt.hpp"

namespace content::templates {
namespace {

namespace Art = OrvelGames::UI::Art;

struct SpriteArt {
  std::shared_ptr<const engine::Texture2D> picture;
  engine::Color tint;  // white keeps the picture's own colours; masks take the game's colour
};

SpriteArt ArtNamed(const std::string& name) {
  if (name == "coin") return {CoinIconTexture(), engine::Color::White()};
  if (name == "star") return {Art::IconTexture(Art::Icon::Star), Art::Palette::Gold};
  if (name == "hand") return {Art::IconTexture(Art::Icon::Hand), engine::Color::White()};
  throw std::invalid_argument("the icon atlas has no art for the sprite \"" + name + "\"");
}

// Averages the picture's pixels over each target pixel (alpha-weighted, so edges keep no
// dark fringe) and writes them into the rectangle whose lower-left storage corner is (x0, y0).
void Draw(engine::Texture2D& into, const SpriteArt& art, int x0, int y0, int width, int height) {
  const engine::Texture2D& from = *art.picture;
  for (int y = 0; y < height; ++y) {
    const int fy0 = y * from.Height() / height;
    const int fy1 = std::max(fy0 + 1, (y + 1) * from.Height() / height);
    for (int x = 0; x < width; ++x) {
      const int fx0 = x * from.Width() / width;
      const int fx1 = std::max(fx0 + 1, (x + 1) * from.Width() / width);
      float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
      for (int fy = fy0; fy < fy1; ++fy) {
        for (int fx = fx0; fx < fx1; ++fx) {
          const engine::Color32 p = from.GetPixel(fx, fy);
          const float alpha = p.a / 255.0f;
          r += p.r / 255.0f * alpha;
          g += p.g / 255.0f * alpha;
          b += p.b / 255.0f * alpha;
          a += alpha;
        }
      }
      if (a <= 0.0f) continue;
      const float count = static_cast<float>((fy1 - fy0) * (fx1 - fx0));
      const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      into.SetPixel(x0 + x, y0 + y,
                    {byte(r / a * art.tint.r), byte(g / a * art.tint.g), byte(b / a * art.tint.b),
                     byte(a / count * art.tint.a)});
    }
  }
}

}  // namespace

std::shared_ptr<engine::Texture2D> PaintIconAtlas(const engine::SpriteAtlas& atlas) {
  int width = 0;
  int height = 0;
  for (const auto& [name, rect] : atlas.sprites) {
    width = std::max(width, static_cast<int>(rect.x + rect.width));
    height = std::max(height, static_cast<int>(rect.y + rect.height));
  }
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  texture->name = atlas.name;
  for (const auto& [name, rect] : atlas.sprites) {
    // Rectangles count from the image's top-left; the texture's rows go bottom-up.
    const int w = static_cast<int>(rect.width);
    const int h = static_cast<int>(rect.height);
    Draw(*texture, ArtNamed(name), static_cast<int>(rect.x), height - static_cast<int>(rect.y) - h, w, h);
  }
  return texture;
}

}  // namespace content::templates
