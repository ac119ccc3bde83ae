// FontRasterizer: renders UTF-8 text into RGBA bitmaps with SDL2_ttf, laid out glyph by
// glyph so character spacing can be changed, and measures text the same way. Needs no
// window. The default font is the system's match for Latin and Simplified Chinese text.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/Color.hpp"
#include "engine/render/Texture2D.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlignment { Left, Center, Right };

struct TextStyle {
  int size = 32;                  // pixels, clamped to 1..512
  Color color = Color::White();
  float characterSpacing = 0.0f;  // pixels added between characters; may be negative
  TextAlignment alignment = TextAlignment::Left;  // of lines against the widest one
};

// Where one character went, in bitmap pixels from the left edge, lines from the top.
struct GlyphPlacement {
  char32_t codepoint = 0;
  int x = 0;        // pen position of the glyph's origin
  int advance = 0;  // pen movement, spacing excluded
  int left = 0;     // inked columns [left, right)
  int right = 0;
  int line = 0;
};

struct TextLayout {
  glm::ivec2 size{0};  // bitmap size in pixels
  int lineHeight = 0;
  int ascent = 0;      // from a line's top to its baseline
  std::vector<GlyphPlacement> glyphs;
};

// Pixels at one font size.
struct FontLineMetrics {
  int ascent = 0;    // baseline to the top of the tallest glyphs
  int descent = 0;   // baseline to the bottom of the lowest glyphs, positive
  int lineSkip = 0;  // baseline to baseline
};

// One glyph's ink: white pixels with the coverage in alpha, rows bottom-up, trimmed to the
// inked pixels (empty for a space).
struct GlyphBitmap {
  Texture2D coverage;
  glm::ivec2 origin{0};  // lower-left corner of `coverage` from the pen on the baseline, y up
  int advance = 0;       // pen movement
};

struct FontFile {
  std::filesystem::path path;
  int faceIndex = 0;  // face inside a collection (.ttc)
};

// The font fontconfig picks for `pattern`, or an empty path (and `error`) when none.
FontFile FindFontFile(std::string_view pattern = "sans-serif:lang=zh-cn", std::string* error = nullptr);

class FontRasterizer {
 public:
  // Null, with `error` naming the file, when the font cannot be opened.
  static std::unique_ptr<FontRasterizer> Open(const FontFile& file, std::string* error = nullptr);
  // Opens FindFontFile()'s choice.
  static std::unique_ptr<FontRasterizer> OpenDefault(std::string* error = nullptr);
  FontRasterizer(const FontRasterizer&) = delete;
  FontRasterizer& operator=(const FontRasterizer&) = delete;
  ~FontRasterizer();

  const FontFile& File() const { return file; }
  bool HasGlyph(char32_t codepoint, int size = 32);
  FontLineMetrics LineMetrics(int size);
  // A missing glyph renders as the font's own stand-in.
  GlyphBitmap RenderGlyph(char32_t codepoint, int size);
  // Lines break at '\n'. Invalid UTF-8 shows as U+FFFD.
  TextLayout Measure(std::string_view utf8, const TextStyle& style);
  // Text in `style.color` on transparent pixels, rows bottom-up like every Texture2D.
  // Empty text gives an empty texture.
  Texture2D Render(std::string_view utf8, const TextStyle& style, TextLayout* layout = nullptr);

 private:
  explicit FontRasterizer(FontFile fontFile) : file(std::move(fontFile)) {}
  TTF_Font* FontForSize(int size);

  FontFile file;
  std::map<int, TTF_Font*> fonts;
};

// Decodes UTF-8; each invalid or truncated sequence becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace engine
