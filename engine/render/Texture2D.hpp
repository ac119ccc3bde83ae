// Texture2D: an RGBA8 image in memory, with PNG/JPEG decoding and PNG/JPEG encoding.
// Rows are stored bottom-up: pixel (0, 0) is the lower-left corner, as texture
// coordinates and read-back frame buffers have it. Encoded files are top-down as usual.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"

namespace engine {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
};

enum class FilterMode { Point, Bilinear };

class Texture2D {
 public:
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;

  Texture2D() = default;
  Texture2D(int width, int height, Color32 fill = {});

  int Width() const { return width; }
  int Height() const { return height; }
  bool Empty() const { return width == 0 || height == 0; }

  // Width × height × 4 bytes, rows bottom-up.
  std::span<const std::uint8_t> Pixels() const { return pixels; }
  std::span<std::uint8_t> Pixels() { return pixels; }
  // Drops the contents; negative sizes count as 0.
  void Reinitialize(int newWidth, int newHeight, Color32 fill = {});

  // Reads clamp to the edges; writes outside the image are ignored.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 value);

  std::vector<std::uint8_t> EncodeToPNG() const;
  // quality 1..100 (clamped); alpha is dropped. Empty result for an empty texture.
  std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;
  // Replaces size and pixels with the decoded PNG or JPEG image. On failure returns
  // false, leaves the texture as it was and, when `error` is given, says why.
  bool LoadImage(std::span<const std::uint8_t> encoded, std::string* error = nullptr);

 private:
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  std::vector<std::uint8_t> TopDownRows() const;
};

}  // namespace engine
