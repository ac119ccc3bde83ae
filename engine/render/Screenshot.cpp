// Screenshot: read-back, PNG encoding and a safe file write.
#include "engine/render/Screenshot.hpp"

#include <fstream>
#include <system_error>

namespace engine {

// Reads the frame back and encodes it in memory before touching the disk, then writes a temporary
// file and renames it over the target, so each step can fail with the older file still in place.
bool SaveScreenshot(RenderDevice& device, const std::filesystem::path& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "screenshot " + path.string() + ": " + why;
    return false;
  };
  Texture2D frame;
  if (!device.ReadPixels(frame) || frame.Empty()) return fail("the device has no frame to read");
  const std::vector<std::uint8_t> png = frame.EncodeToPNG();
  if (png.empty()) return fail("PNG encoding failed");

  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot open " + temporary.string() + " for writing");
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing brings out errors that buffering hides, such as a full disk, before the rename. The
    // stream is closed first because Windows does not remove an open file.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temporary);
      return fail("write failed");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return fail("cannot replace the file");
  }
  return true;
}

}  // namespace engine
