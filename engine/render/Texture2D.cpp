// Pixel storage and the stb image codecs.
#include "engine/render/Texture2D.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {
namespace {

// Converts between float colours and a byte array with four bytes per pixel, and passes that array
// to and from stb. Channels are clamped and rounded on the way in: 0.5 becomes 128, which reads
// back as about 0.502. LoadImage replaces the size and the pixels together, because GetPixel and
// SetPixel rely on the array holding w * h * 4 bytes.
std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// stb calls this repeatedly with pieces of the file, so each piece goes after the last; `context`
// is the vector given to the encoder.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Texture2D::Texture2D(int width, int height)
    : w(std::max(width, 1)), h(std::max(height, 1)), rgba(static_cast<std::size_t>(w) * h * 4, 0) {
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    rgba[i] = 255;
  }
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w || y >= h) {
    return Color::Clear();
  }
  // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= w || y >= h) {
    return;
  }
  std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
  std::vector<std::uint8_t> out;
  stbi_write_jpg_to_func(&Append, &out, w, h, 4, rgba.data(), std::clamp(quality, 1, 100));
  return out;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, std::string* error) {
  // stb takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    if (error != nullptr) {
      *error = bytes.empty() ? "no bytes" : "too many bytes";
    }
    return false;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                           &height, &channels, 4);
  if (decoded == nullptr) {
    if (error != nullptr) {
      *error = stbi_failure_reason();
    }
    return false;
  }
  w = width;
  h = height;
  rgba.assign(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(decoded);
  return true;
}

}  // namespace engine
