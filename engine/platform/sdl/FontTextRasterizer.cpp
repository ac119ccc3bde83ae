// FontTextRasterizer: glyph cache and shelf packing into atlas pages.
#include "engine/platform/sdl/FontTextRasterizer.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/sdl/FontRasterizer.hpp"
#include "engine/render/TextureRegistry.hpp"

namespace engine {
namespace {

// Supplies scaled metrics and glyph boxes from caches keyed by pixel size, and draws a glyph only
// on its first request. Glyph looks in the cache, Render rasterises and scales, and Pack copies
// the coverage into the newest atlas page and fills in texture and uv. The registry is told of
// each new page and of each change to one.
constexpr int kGap = 2;  // pixels left clear around each glyph, so filtering never reaches a neighbour
constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

FontTextRasterizer::FontTextRasterizer(FontRasterizer& fontRasterizer, TextureRegistry& registry)
    : font(fontRasterizer), textures(registry) {}

std::vector<std::shared_ptr<const Texture2D>> FontTextRasterizer::pages() const {
  std::vector<std::shared_ptr<const Texture2D>> out;
  for (const Page& page : atlas) out.push_back(page.texture);
  return out;
}

FontMetrics FontTextRasterizer::Metrics(int pixelSize) {
  pixelSize = std::max(pixelSize, 1);
  if (auto it = metrics.find(pixelSize); it != metrics.end()) return it->second;
  // Sizes above the limit are rasterised at 512 and scaled in floats: 1024 gives a scale of 2.
  const int raster = std::min(pixelSize, kLargestSize);
  const float scale = static_cast<float>(pixelSize) / static_cast<float>(raster);
  const FontLineMetrics line = font.LineMetrics(raster);
  const FontMetrics m{static_cast<float>(line.ascent) * scale, static_cast<float>(line.descent) * scale,
                      static_cast<float>(line.lineSkip) * scale};
  metrics.emplace(pixelSize, m);
  return m;
}

GlyphInfo FontTextRasterizer::Glyph(char32_t codepoint, int pixelSize) {
  pixelSize = std::max(pixelSize, 1);
  const std::uint64_t key = static_cast<std::uint64_t>(pixelSize) << 32 | codepoint;
  if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
  const GlyphInfo glyph = Render(codepoint, pixelSize);
  // The result is kept even when Pack refused the glyph, so it is not tried again.
  glyphs.emplace(key, glyph);
  return glyph;
}

GlyphInfo FontTextRasterizer::Render(char32_t codepoint, int pixelSize) {
  const int raster = std::min(pixelSize, kLargestSize);
  const float scale = static_cast<float>(pixelSize) / static_cast<float>(raster);
  if (!font.HasGlyph(codepoint, raster) && font.HasGlyph(kReplacement, raster)) codepoint = kReplacement;
  const GlyphBitmap bitmap = font.RenderGlyph(codepoint, raster);
  GlyphInfo glyph;
  glyph.advance = static_cast<float>(bitmap.advance) * scale;
  // A space or an unplaced glyph keeps its advance, so the text after it does not shift.
  if (bitmap.coverage.Empty() || !Pack(bitmap.coverage, glyph)) return glyph;
  glyph.box = {static_cast<float>(bitmap.origin.x) * scale, static_cast<float>(bitmap.origin.y) * scale,
               static_cast<float>(bitmap.coverage.Width()) * scale,
               static_cast<float>(bitmap.coverage.Height()) * scale};
  return glyph;
}

// Only the last page is tried; space left on earlier pages stays unused.
bool FontTextRasterizer::Pack(const Texture2D& coverage, GlyphInfo& glyph) {
  const int w = coverage.Width(), h = coverage.Height();
  if (w + 2 * kGap > kPageSize || h + 2 * kGap > kPageSize) return false;
  Page* page = atlas.empty() ? nullptr : &atlas.back();
  // At penX 990 a glyph 40 wide needs 1032 columns of 1020, so a new shelf starts above the
  // tallest glyph of this one.
  if (page != nullptr && page->penX + w + kGap > kPageSize) {
    page->shelfY += page->shelfHeight + kGap;
    page->penX = kGap;
    page->shelfHeight = 0;
  }
  if (page == nullptr || page->shelfY + h + kGap > kPageSize) {
    auto texture = std::make_shared<Texture2D>(kPageSize, kPageSize, Color32{255, 255, 255, 0});
    texture->name = "glyph atlas " + std::to_string(atlas.size());
    const TextureId id = textures.AddFilledLater(texture);
    if (id == TextureId::None) {
      Log::Warning("Text: the render device refused a {0}x{0} glyph atlas; text is not drawn", kPageSize);
      return false;
    }
    // The page is added only once the registry has given an id. Growing the vector may move its
    // pages, so the pointer is taken afresh.
    page = &atlas.emplace_back(Page{std::move(texture), id, kGap, kGap, 0});
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) page->texture->SetPixel(page->penX + x, page->shelfY + y, coverage.GetPixel(x, y));
  textures.MarkChanged(*page->texture);
  const float size = static_cast<float>(kPageSize);
  glyph.texture = page->id;
  // For penX 102 and width 51, the uv starts at 0.1 and spans 0.05 of the page.
  glyph.uv = {static_cast<float>(page->penX) / size, static_cast<float>(page->shelfY) / size,
              static_cast<float>(w) / size, static_cast<float>(h) / size};
  page->penX += w + kGap;
  page->shelfHeight = std::max(page->shelfHeight, h);
  return true;
}

}  // namespace engine
