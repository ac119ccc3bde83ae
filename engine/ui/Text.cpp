// Text layout: UTF-8 decoding, line breaking, alignment, spacing and glyph quads.
#include "engine/ui/Text.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextRasterizer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Turns a UTF-8 string into textured quads for its visible glyphs. EnsureLaid compares the current
// inputs with a stored key and calls Lay only when they differ. Lay works from that key: it
// decodes, splits paragraphs into lines and places glyphs in pixels, then scales the results to
// local units. Size queries, line counts and drawing all go through this cache, so setters just
// store values and take effect at the next request.
constexpr char32_t kReplacement = 0xFFFD;
constexpr float kFitSlack = 1e-3f;  // pixels a glyph may stick out and still count as fitting

// Malformed sequences become U+FFFD, one per offending byte.
std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char lead = p[i];
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Makes sure the last continuation byte exists before reading any. E2 82 at the end of the
    // text fails here, and since only one byte is skipped, it yields two replacements.
    bool ok = i + static_cast<std::size_t>(extra) < n;
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char c = p[i + k];
      if ((c & 0xC0) != 0x80) {
        ok = false;
      } else {
        // Each continuation byte adds six bits: E2 82 AC builds 0x2, 0x82, then 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
      }
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, surrogates and values beyond Unicode. C0 80 decodes to 0, below the
    // two-byte minimum of 0x80.
    if (ok && (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

struct Span {
  std::size_t begin;
  std::size_t end;
};

}  // namespace

int Text::PixelSize(float pixelsPerUnit) const {
  // The minimum of 1 also keeps Lay from dividing by zero.
  return std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
}

bool Text::IsLaid(const Rect& rect, int pixelSize, const TextRasterizer* rasterizer) const {
  const Key& k = laidKey;
  return laid && k.text == content && k.pixelSize == pixelSize && k.fontSize == size && k.spacing == spacing &&
         k.lineStep == lineStep && k.rect == rect && k.h == hAlign && k.v == vAlign && k.wrap == wrap &&
         k.overflow == overflowMode && k.rasterizer == rasterizer;
}

void Text::EnsureLaid(const Rect& rect, float pixelsPerUnit, TextRasterizer& rasterizer) {
  const int px = PixelSize(pixelsPerUnit);
  if (IsLaid(rect, px, &rasterizer)) return;
  // Stored before the call because Lay reads its settings from the key.
  laidKey = {content, px, size, spacing, lineStep, rect, hAlign, vAlign, wrap, overflowMode, &rasterizer};
  laid = true;
  Lay(rasterizer);
}

void Text::Lay(TextRasterizer& rasterizer) {
  const Key& key = laidKey;
  glyphQuads.clear();
  lines = 0;
  preferred = Vector2(0.0f);
  // Comes after the resets, so a size of zero or less leaves no old quads behind.
  if (key.fontSize <= 0.0f) return;

  const int px = key.pixelSize;
  // Uses the rounded pixel size so that text keeps its nominal size: font size 10 at 1.25 pixels
  // per unit gives 13 pixels and a unit of 10/13, not 0.8.
  const float unit = key.fontSize / static_cast<float>(px);  // local units per pixel
  const FontMetrics metrics = rasterizer.Metrics(px);
  const float gap = key.spacing / 100.0f * static_cast<float>(px);
  const float step = metrics.lineHeight * key.lineStep;
  const std::u32string cps = DecodeUtf8(key.text);
  std::vector<GlyphInfo> glyphs;
  glyphs.reserve(cps.size());
  // Newlines get an empty glyph so that glyphs and code points share indices.
  for (char32_t c : cps) glyphs.push_back(c == U'\n' ? GlyphInfo{} : rasterizer.Glyph(c, px));

  auto width = [&](std::size_t b, std::size_t e) {
    float w = 0.0f;
    for (std::size_t i = b; i < e; ++i) w += glyphs[i].advance + (i > b ? gap : 0.0f);
    return w;
  };
  auto blockHeight = [&](std::size_t count) {
    return count == 0 ? 0.0f : static_cast<float>(count - 1) * step + metrics.ascent + metrics.descent;
  };

  const Rect area{key.rect.x / unit, key.rect.y / unit, key.rect.width / unit, key.rect.height / unit};
  std::vector<Span> spans;
  std::vector<Span> paragraphs;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= cps.size(); ++i) {
    // The extra pass at the end closes the last paragraph. "a\n" therefore gives an empty second
    // line, and an empty string gives one empty line.
    if (i == cps.size() || cps[i] == U'\n') {
      paragraphs.push_back({start, i});
      start = i + 1;
    }
  }
  float widest = 0.0f;
  for (const Span& para : paragraphs) {
    widest = std::max(widest, width(para.begin, para.end));
    if (!key.wrap) {
      spans.push_back(para);
      continue;
    }
    std::size_t lineStart = para.begin;
    // para.end stands for no space seen on this line.
    std::size_t lastSpace = para.end;
    float w = 0.0f;
    for (std::size_t i = para.begin; i < para.end; ++i) {
      float add = glyphs[i].advance + (i > lineStart ? gap : 0.0f);
      // Spaces may run past the edge, and a line's first glyph is accepted at any width, so each
      // line advances.
      if (i > lineStart && cps[i] != U' ' && w + add > area.width + kFitSlack) {
        if (lastSpace != para.end && lastSpace > lineStart) {
          spans.push_back({lineStart, lastSpace});
          lineStart = lastSpace + 1;
        } else {
          spans.push_back({lineStart, i});
          lineStart = i;
        }
        lastSpace = para.end;
        // Glyphs after the break space move to the new line and are measured again. With advances
        // of 10 and width 45, "ab cd" overflows at d; the new line starts at c, so w restarts at
        // 10.
        w = width(lineStart, i);
        add = glyphs[i].advance + (i > lineStart ? gap : 0.0f);
      }
      if (cps[i] == U' ') lastSpace = i;
      w += add;
    }
    spans.push_back({lineStart, para.end});
  }
  // Counts paragraphs rather than wrapped lines, so the preferred size does not depend on the
  // rectangle.
  preferred = Vector2(widest, blockHeight(paragraphs.size())) * unit;

  const float block = blockHeight(spans.size());
  float top = area.yMax();
  // y points up, so the block's top lies half its height above the centre.
  if (key.v == VerticalAlignment::Middle) top = area.center().y + block * 0.5f;
  if (key.v == VerticalAlignment::Bottom) top = area.y + block;
  const bool truncate = key.overflow == TextOverflow::Truncate;

  for (std::size_t k = 0; k < spans.size(); ++k) {
    const float baseline = top - metrics.ascent - static_cast<float>(k) * step;
    if (truncate && (baseline - metrics.descent < area.y - kFitSlack ||
                     baseline + metrics.ascent > area.yMax() + kFitSlack)) {
      continue;
    }
    // Lines dropped by truncation never get here and are not counted.
    ++lines;
    const Span& span = spans[k];
    const float lineWidth = width(span.begin, span.end);
    float pen = area.x;
    if (key.h == HorizontalAlignment::Center) pen = area.center().x - lineWidth * 0.5f;
    if (key.h == HorizontalAlignment::Right) pen = area.xMax() - lineWidth;
    for (std::size_t i = span.begin; i < span.end; ++i) {
      const GlyphInfo& g = glyphs[i];
      const Rect box{pen + g.box.x, baseline + g.box.y, g.box.width, g.box.height};
      // Advances before the skips below, so spaces and dropped glyphs still take up their width.
      pen += g.advance + gap;
      if (g.box.width <= 0.0f || g.box.height <= 0.0f) continue;
      if (truncate && !key.wrap && (box.x < area.x - kFitSlack || box.xMax() > area.xMax() + kFitSlack)) continue;
      UiLocalQuad q;
      q.texture = g.texture;
      q.vertices[0] = {Vector2(box.x, box.y) * unit, {g.uv.x, g.uv.y}};
      q.vertices[1] = {Vector2(box.x, box.yMax()) * unit, {g.uv.x, g.uv.yMax()}};
      q.vertices[2] = {Vector2(box.xMax(), box.yMax()) * unit, {g.uv.xMax(), g.uv.yMax()}};
      q.vertices[3] = {Vector2(box.xMax(), box.y) * unit, {g.uv.xMax(), g.uv.y}};
      glyphQuads.push_back(q);
    }
  }
}

void Text::EnsureLaidNow() {
  const Canvas* root = canvas();
  EnsureLaid(rectTransform().rect(), root != nullptr ? root->scaleFactor() : 1.0f,
             CanvasSystem::Get().textRasterizer());
}

Vector2 Text::preferredSize() {
  EnsureLaidNow();
  return preferred;
}

int Text::lineCount() {
  EnsureLaidNow();
  return lines;
}

void Text::PopulateQuads(const UiBuildContext& context, std::vector<UiLocalQuad>& out) {
  if (context.rasterizer == nullptr) return;
  EnsureLaid(context.rect, context.pixelsPerUnit, *context.rasterizer);
  // Appends copies, leaving earlier quads in `out` and the cache intact for the next build.
  out.insert(out.end(), glyphQuads.begin(), glyphQuads.end());
}

}  // namespace engine
