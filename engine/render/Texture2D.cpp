// Texture2D: pixel access and the stb-backed codecs.
#include "engine/render/Texture2D.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {
namespace {

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Texture2D::Texture2D(int w, int h, Color32 fill) { Reinitialize(w, h, fill); }

void Texture2D::Reinitialize(int newWidth, int newHeight, Color32 fill) {
  width = std::max(0, newWidth);
  height = std::max(0, newHeight);
  pixels.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = fill.r;
    pixels[i + 1] = fill.g;
    pixels[i + 2] = fill.b;
    pixels[i + 3] = fill.a;
  }
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (Empty()) return {};
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, Color32 value) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  p[0] = value.r;
  p[1] = value.g;
  p[2] = value.b;
  p[3] = value.a;
}

std::vector<std::uint8_t> Texture2D::TopDownRows() const {
  std::vector<std::uint8_t> flipped(pixels.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&flipped[(height - 1 - y) * row], &pixels[y * row], row);
  return flipped;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<std::uint8_t> out;
  if (Empty()) return out;
  const std::vector<std::uint8_t> rows = TopDownRows();
  stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rows.data(), width * 4);
  return out;
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
  std::vector<std::uint8_t> out;
  if (Empty()) return out;
  const std::vector<std::uint8_t> rows = TopDownRows();
  stbi_write_jpg_to_func(AppendBytes, &out, width, height, 4, rows.data(),
                         std::clamp(quality, 1, 100));
  return out;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> encoded, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (encoded.empty()) return fail("no image data");
  if (encoded.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return fail("image data too large");
  int w = 0, h = 0, channels = 0;
  stbi_uc* decoded = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()),
                                           &w, &h, &channels, 4);
  if (!decoded) return fail(std::string("cannot decode image: ") + stbi_failure_reason());
  width = w;
  height = h;
  pixels.assign(decoded, decoded + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(decoded);
  pixels = TopDownRows();  // the same swap turns file order into bottom-up rows
  return true;
}

}  // namespace engine
