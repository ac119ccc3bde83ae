// Text: a label laid out in its rectangle from glyphs of the canvas's TextRasterizer, at the
// pixel size it has on screen. Lines break at '\n' and, with word wrap, at spaces (or inside
// a word too long for a line). Layout is cached until the string, a setting, the rectangle
// or the pixel size changes.
#pragma once

#include "engine/ui/Graphic.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };
// Truncate drops lines that do not fit the rectangle's height and, without word wrap,
// glyphs outside its width; Overflow draws everything.
enum class TextOverflow { Overflow, Truncate };

class Text : public Graphic {
 public:
  const std::string& text() const { return content; }
  // Replaces the text, in the room of the one before where it fits.
  void SetText(std::string_view value) { content.assign(value); }
  // Makes room for texts of up to `bytes` bytes.
  void ReserveText(std::size_t bytes) { content.reserve(bytes); }
  float fontSize() const { return size; }  // local units
  void SetFontSize(float value) { size = value; }
  HorizontalAlignment horizontalAlignment() const { return hAlign; }
  void SetHorizontalAlignment(HorizontalAlignment value) { hAlign = value; }
  VerticalAlignment verticalAlignment() const { return vAlign; }
  void SetVerticalAlignment(VerticalAlignment value) { vAlign = value; }
  // Extra space between neighbouring characters of a line, in hundredths of an em.
  float characterSpacing() const { return spacing; }
  void SetCharacterSpacing(float value) { spacing = value; }
  // Multiplier of the font's line height.
  float lineSpacing() const { return lineStep; }
  void SetLineSpacing(float value) { lineStep = value; }
  bool wordWrap() const { return wrap; }
  void SetWordWrap(bool value) { wrap = value; }
  TextOverflow overflow() const { return overflowMode; }
  void SetOverflow(TextOverflow value) { overflowMode = value; }

  // Size (local units) of the text without wrapping: the widest line by the block height.
  Vector2 preferredSize();
  // Lines of the text laid out in its current rectangle.
  int lineCount();

  void PopulateQuads(const UiBuildContext& context, std::vector<UiLocalQuad>& out) override;

 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    float fontSize = 0.0f;
    float spacing = 0.0f;
    float lineStep = 0.0f;
    Rect rect;
    HorizontalAlignment h = HorizontalAlignment::Left;
    VerticalAlignment v = VerticalAlignment::Top;
    bool wrap = false;
    TextOverflow overflow = TextOverflow::Overflow;
    const TextRasterizer* rasterizer = nullptr;
  };
  int PixelSize(float pixelsPerUnit) const;
  bool IsLaid(const Rect& rect, int pixelSize, const TextRasterizer* rasterizer) const;
  void EnsureLaid(const Rect& rect, float pixelsPerUnit, TextRasterizer& rasterizer);
  // Lays out against the current rectangle, canvas scale and rasterizer.
  void EnsureLaidNow();
  void Lay(TextRasterizer& rasterizer);

  std::string content;
  float size = 32.0f;
  HorizontalAlignment hAlign = HorizontalAlignment::Left;
  VerticalAlignment vAlign = VerticalAlignment::Top;
  float spacing = 0.0f;
  float lineStep = 1.0f;
  bool wrap = false;
  TextOverflow overflowMode = TextOverflow::Overflow;

  Key laidKey;
  bool laid = false;
  std::vector<UiLocalQuad> glyphQuads;
  int lines = 0;
  Vector2 preferred{0.0f};
};

}  // namespace engine
