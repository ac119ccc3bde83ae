// Texture2D: an RGBA image in CPU memory, encoded to JPEG and decoded from PNG or JPEG
// bytes (stb). Pixels are 8-bit RGBA, row by row from the top.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Geometry.hpp"

namespace engine {

class Texture2D {
 public:
  // Opaque black; sizes below 1 become 1.
  Texture2D(int width = 1, int height = 1);

  int width() const { return w; }
  int height() const { return h; }
  const std::vector<std::uint8_t>& pixels() const { return rgba; }

  // (0, 0) is the top-left pixel; positions outside the image read as clear and ignore writes.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);

  // Quality 1 to 100.
  std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;
  // Replaces size and pixels with the decoded image. False, with the texture unchanged and
  // the decoder's reason in `error`, when the bytes are not an image.
  bool LoadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

 private:
  int w;
  int h;
  std::vector<std::uint8_t> rgba;
};

}  // namespace engine
