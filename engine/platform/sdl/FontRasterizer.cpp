// FontRasterizer: fontconfig look-up, UTF-8 decoding, glyph layout and compositing.
#include "engine/platform/sdl/FontRasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace engine {
namespace {

// Turns UTF-8 text into glyph positions and RGBA pixels with SDL_ttf. The factories settle on a
// font file, start SDL_ttf and prove that the face opens before they hand out an object. From then
// on the methods draw sized fonts from one shared map, which FontForSize fills on demand. Render
// runs Measure first and paints at the positions it returned, so drawn and measured text agree.
// RenderGlyph skips layout and gives a single trimmed glyph relative to its pen.
constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

// A rejected sequence moves the index by one byte only, so a good character behind a damaged lead
// byte survives: C3 41 gives U+FFFD, then 'A'.
std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the sequence length. Continuation bytes (80 to BF) and F8
    // upwards cannot start a character and give 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask strips the length marker from the lead byte. For E4 BD A0, length 3 masks with 0x0F
    // and leaves 4; the loop then makes 0x13D and finally 0x4F60.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// Loads a fontconfig configuration of its own and destroys it before returning. A pattern that
// does not parse ends like one without a match: empty path and `error` set.
FontFile FindFontFile(std::string_view pattern, std::string* error) {
  FontFile found;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    if (error) *error = "fontconfig could not load its configuration";
    return found;
  }
  const std::string text(pattern);
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
  if (query) {
    // Both substitutions must run before the match, because they add the configured aliases and
    // the default values that FcFontMatch compares.
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, query, &result)) {
      FcChar8* path = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        // The string belongs to `match`, so it is copied before the pattern is destroyed.
        found.path = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.faceIndex = index;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
  }
  FcConfigDestroy(config);
  if (found.path.empty() && error) *error = "no font matches '" + text + "'";
  return found;
}

// Opening the default size here makes a bad file fail at once, and leaves that size in the map.
// The object exists only after TTF_Init succeeded, because its destructor calls TTF_Quit.
std::unique_ptr<FontRasterizer> FontRasterizer::Open(const FontFile& file, std::string* error) {
  if (TTF_Init() != 0) {
    if (error) *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<FontRasterizer> self(new FontRasterizer(file));
  if (!self->FontForSize(TextStyle{}.size)) {
    if (error) *error = "cannot open font " + file.path.string() + ": " + TTF_GetError();
    return nullptr;
  }
  return self;
}

std::unique_ptr<FontRasterizer> FontRasterizer::OpenDefault(std::string* error) {
  const FontFile file = FindFontFile("sans-serif:lang=zh-cn", error);
  if (file.path.empty()) return nullptr;
  return Open(file, error);
}

// Fonts are closed first, since they must not outlive the library that TTF_Quit may shut down.
FontRasterizer::~FontRasterizer() {
  for (auto& [size, font] : fonts) TTF_CloseFont(font);
  TTF_Quit();  // balances the TTF_Init of Open, which counts
}

// The size is clamped before the look-up, so 0 and 1 share one entry. The map owns the font. A
// failed open is not stored and is tried again on the next call.
TTF_Font* FontRasterizer::FontForSize(int size) {
  size = std::clamp(size, 1, 512);
  if (auto it = fonts.find(size); it != fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), size, file.faceIndex);
  if (font) fonts.emplace(size, font);
  return font;
}

bool FontRasterizer::HasGlyph(char32_t codepoint, int size) {
  TTF_Font* font = FontForSize(size);
  return font && TTF_GlyphIsProvided32(font, codepoint) != 0;
}

FontLineMetrics FontRasterizer::LineMetrics(int size) {
  TTF_Font* font = FontForSize(size);
  if (!font) return {};
  // SDL_ttf reports the descent as negative below the baseline; a value of -7 is returned as 7.
  return {TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

// The advance comes from the metrics call, before any drawing, so a space or a failed render still
// moves the pen.
GlyphBitmap FontRasterizer::RenderGlyph(char32_t codepoint, int size) {
  GlyphBitmap out;
  TTF_Font* font = FontForSize(size);
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (!font || TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &out.advance) != 0)
    return out;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return out;
  // RGBA32 fixes the byte order in memory as R, G, B, A on every platform, which is why coverage
  // is read at byte offset 3.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return out;
  SDL_LockSurface(rgba);
  const auto alpha = [rgba](int col, int row) {
    return static_cast<const std::uint8_t*>(rgba->pixels)[row * rgba->pitch + col * 4 + 3];
  };
  // The box starts inside out, so `right` stays -1 when no pixel has ink.
  int left = rgba->w, right = -1, top = rgba->h, bottom = -1;
  for (int row = 0; row < rgba->h; ++row)
    for (int col = 0; col < rgba->w; ++col)
      if (alpha(col, row) != 0) {
        left = std::min(left, col);
        right = std::max(right, col);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
      }
  // With an ascent of 30 and the last inked row 32, the origin's y is 30 - 32 - 1 = -3: the ink
  // reaches three pixels below the baseline.
  if (right >= 0) {
    // The surface starts min(0, minx) right of the pen and its first row is the ascent line.
    out.origin = {std::min(0, minx) + left, TTF_FontAscent(font) - bottom - 1};
    out.coverage.Reinitialize(right - left + 1, bottom - top + 1, {255, 255, 255, 0});
    for (int row = top; row <= bottom; ++row)
      for (int col = left; col <= right; ++col)
        out.coverage.SetPixel(col - left, bottom - row, {255, 255, 255, alpha(col, row)});
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

// A character without metrics is left out, and `previous` stays as it was, so its neighbours are
// spaced and kerned as a pair. Empty text still reports line height and ascent, with a size of 0.
TextLayout FontRasterizer::Measure(std::string_view utf8, const TextStyle& style) {
  TextLayout layout;
  TTF_Font* font = FontForSize(style.size);
  if (!font) return layout;
  layout.lineHeight = TTF_FontLineSkip(font);
  layout.ascent = TTF_FontAscent(font);
  const int glyphHeight = TTF_FontHeight(font);

  // Pen positions per line first; then each line is shifted so that no ink falls left of 0.
  struct Line {
    int begin = 0, end = 0;  // glyph range
    int left = 0, right = 0; // extent of pens and ink
  };
  std::vector<Line> lines(1);
  float pen = 0.0f;
  char32_t previous = 0;
  for (char32_t cp : DecodeUtf8(utf8)) {
    // Dropping '\r' makes "\r\n" break the line once.
    if (cp == U'\r') continue;
    if (cp == U'\n') {
      lines.back().end = static_cast<int>(layout.glyphs.size());
      lines.push_back({static_cast<int>(layout.glyphs.size()), 0, 0, 0});
      pen = 0.0f;
      previous = 0;
      continue;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    // Spacing and kerning are added only between two glyphs of the same line, so no line ends in
    // trailing space.
    if (previous != 0) {
      pen += style.characterSpacing;
      pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, cp));
    }
    // Only the placed position is rounded; the pen keeps its fraction so errors do not add up.
    // Advance 10 with spacing 0.5 and no kerning gives 0, 11, 21.
    const int x = static_cast<int>(std::lround(pen));
    // The extent covers both pen movement and ink. At x 20 with minx -2, maxx 12 and advance 10 it
    // is 18 to 32. Render uses `left` as the first column of the glyph's surface.
    GlyphPlacement g{cp, x, advance, x + std::min(0, minx), x + std::max(advance, maxx),
                     static_cast<int>(lines.size()) - 1};
    Line& line = lines.back();
    if (line.begin == static_cast<int>(layout.glyphs.size())) {
      line.left = g.left;
      line.right = g.right;
    } else {
      line.left = std::min(line.left, g.left);
      line.right = std::max(line.right, g.right);
    }
    layout.glyphs.push_back(g);
    pen += static_cast<float>(advance);
    previous = cp;
  }
  lines.back().end = static_cast<int>(layout.glyphs.size());

  int width = 0;
  for (const Line& line : lines) width = std::max(width, line.right - line.left);
  for (const Line& line : lines) {
    const int slack = width - (line.right - line.left);
    // For width 100 and a line from -2 to 58, the slack is 40. Left shifts by 2, Center by 22 and
    // Right by 42.
    const int offset = -line.left + (style.alignment == TextAlignment::Center  ? slack / 2
                                     : style.alignment == TextAlignment::Right ? slack
                                                                               : 0);
    for (int i = line.begin; i < line.end; ++i) {
      layout.glyphs[i].x += offset;
      layout.glyphs[i].left += offset;
      layout.glyphs[i].right += offset;
    }
  }
  // The last line counts with its full glyph height, not the line skip: three lines with skip 38
  // and height 36 give 112.
  if (width > 0)
    layout.size = {width, layout.lineHeight * (static_cast<int>(lines.size()) - 1) + glyphHeight};
  return layout;
}

Texture2D FontRasterizer::Render(std::string_view utf8, const TextStyle& style, TextLayout* layoutOut) {
  TextLayout layout = Measure(utf8, style);
  const Color c = style.color;
  const auto channel = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  const std::uint8_t r = channel(c.r), g = channel(c.g), b = channel(c.b);
  // Transparent pixels carry the text colour too, so filtering never pulls in a dark fringe.
  Texture2D bitmap(layout.size.x, layout.size.y, {r, g, b, 0});
  TTF_Font* font = FontForSize(style.size);
  if (font && !bitmap.Empty()) {
    for (const GlyphPlacement& glyph : layout.glyphs) {
      SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, glyph.codepoint, SDL_Color{255, 255, 255, 255});
      if (!rendered) continue;
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(rendered);
      if (!rgba) continue;
      SDL_LockSurface(rgba);
      // A glyph surface begins at the ascent line, so its row 0 belongs on the top row of its text
      // line.
      const int top = glyph.line * layout.lineHeight;
      for (int row = 0; row < rgba->h; ++row) {
        const int y = layout.size.y - 1 - (top + row);  // bottom-up rows
        if (y < 0 || y >= layout.size.y) continue;
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch;
        for (int col = 0; col < rgba->w; ++col) {
          const int x = glyph.left + col;
          const std::uint8_t coverage = src[col * 4 + 3];
          if (coverage == 0 || x < 0 || x >= layout.size.x) continue;
          // Overlapping glyphs (negative spacing) keep the stronger coverage.
          const auto alpha = static_cast<std::uint8_t>(std::lround(coverage * std::clamp(c.a, 0.0f, 1.0f)));
          if (alpha > bitmap.GetPixel(x, y).a) bitmap.SetPixel(x, y, {r, g, b, alpha});
        }
      }
      SDL_UnlockSurface(rgba);
      SDL_FreeSurface(rgba);
    }
  }
  // The layout is moved out last because the loops above read it.
  if (layoutOut) *layoutOut = std::move(layout);
  return bitmap;
}

}  // namespace engine
