// NullTextRasterizer: a monospaced stand-in font with no bitmaps. Every character advances
// by the same fraction of the pixel size, so text layout is deterministic without a backend.
#pragma once

#include "engine/ui/TextRasterizer.hpp"

namespace engine {

class NullTextRasterizer final : public TextRasterizer {
 public:
  // `advance`: pen movement per character, in ems (fractions of the pixel size).
  explicit NullTextRasterizer(float advance = 0.5f) : advanceEm(advance) {}

  FontMetrics Metrics(int pixelSize) override;
  GlyphInfo Glyph(char32_t codepoint, int pixelSize) override;

 private:
  float advanceEm;
};

}  // namespace engine
