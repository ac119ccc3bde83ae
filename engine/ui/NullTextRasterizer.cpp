// Fixed-advance glyphs: a box from the baseline to the cap height, nothing for spaces.
#include "engine/ui/NullTextRasterizer.hpp"

namespace engine {

FontMetrics NullTextRasterizer::Metrics(int pixelSize) {
  const float px = static_cast<float>(pixelSize);
  return {px * 0.8f, px * 0.2f, px};
}

GlyphInfo NullTextRasterizer::Glyph(char32_t codepoint, int pixelSize) {
  const float px = static_cast<float>(pixelSize);
  GlyphInfo g;
  g.advance = px * advanceEm;
  if (codepoint != U' ' && codepoint != U'\t') g.box = {0.0f, 0.0f, g.advance, px * 0.7f};
  g.uv = {0.0f, 0.0f, 1.0f, 1.0f};
  return g;
}

}  // namespace engine
