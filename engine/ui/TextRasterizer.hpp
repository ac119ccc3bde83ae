// TextRasterizer: where Text gets its font. A backend implements it over a real font and a
// glyph atlas; NullTextRasterizer measures with a fixed advance so layout works headless.
// All sizes are pixels at the requested pixel size (the font's em height).
#pragma once

#include "engine/math/Geometry.hpp"
#include "engine/render/RenderIds.hpp"

namespace engine {

struct FontMetrics {
  float ascent = 0.0f;      // baseline to the top of the tallest glyphs
  float descent = 0.0f;     // baseline to the bottom of the lowest glyphs (positive)
  float lineHeight = 0.0f;  // baseline to baseline
};

struct GlyphInfo {
  float advance = 0.0f;  // pen movement after the glyph
  // The glyph bitmap relative to the pen on the baseline (x right, y up); an empty box (a
  // space) draws nothing.
  Rect box;
  TextureId texture = TextureId::None;  // white glyph, coverage in alpha
  Rect uv;                              // region of `texture`, (0, 0) at its lower left
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  virtual FontMetrics Metrics(int pixelSize) = 0;
  // Glyphs missing from the font come back as the font's replacement glyph.
  virtual GlyphInfo Glyph(char32_t codepoint, int pixelSize) = 0;
};

}  // namespace engine
