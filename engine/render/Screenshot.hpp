// Screenshot: saves the device's last frame as a PNG file.
#pragma once

#include <filesystem>
#include <string>

#include "engine/render/RenderDevice.hpp"

namespace engine {

// Writes through a temporary file beside `path`, so a failed save never leaves a broken
// file in place of an older one. On failure returns false and, when `error` is given,
// says why, naming the file.
bool SaveScreenshot(RenderDevice& device, const std::filesystem::path& path,
                    std::string* error = nullptr);

}  // namespace engine
