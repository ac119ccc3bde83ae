// FontTextRasterizer: the UI's font on the desktop, over a FontRasterizer. Each glyph is
// rendered once per pixel size and packed, shelf by shelf, into atlas pages of white coverage
// that the RenderSystem's texture registry holds; a page that gains glyphs is uploaded again
// before the next draw. Pixel sizes above the largest the font renders are drawn from that
// size, scaled up. A glyph the font lacks shows as U+FFFD when the font has that.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderIds.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/TextRasterizer.hpp"

namespace engine {

class FontRasterizer;
class TextureRegistry;

class FontTextRasterizer final : public TextRasterizer {
 public:
  // Pixels, square. Not a power of two: a software renderer compiles texture sampling once per
  // kind of texture shape, and so pages share the kind of the UI's panels and icons.
  static constexpr int kPageSize = 1020;
  static constexpr int kLargestSize = 512;  // pixels: the largest size glyphs are rendered at

  // Neither is owned. The destructor touches neither, so the registry may go first.
  FontTextRasterizer(FontRasterizer& font, TextureRegistry& textures);

  FontMetrics Metrics(int pixelSize) override;
  GlyphInfo Glyph(char32_t codepoint, int pixelSize) override;

  // The atlas pages, in the order they were opened.
  std::vector<std::shared_ptr<const Texture2D>> pages() const;

 private:
  struct Page {
    std::shared_ptr<Texture2D> texture;
    TextureId id = TextureId::None;
    int penX = 0;         // next free column on the shelf
    int shelfY = 0;       // bottom row of the shelf
    int shelfHeight = 0;  // tallest glyph on it
  };

  GlyphInfo Render(char32_t codepoint, int pixelSize);
  // Copies `coverage` into a page; false when it cannot be placed.
  bool Pack(const Texture2D& coverage, GlyphInfo& glyph);

  FontRasterizer& font;
  TextureRegistry& textures;
  std::vector<Page> atlas;
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs;  // pixel size << 32 | code point
  std::unordered_map<int, FontMetrics> metrics;
};

}  // namespace engine
