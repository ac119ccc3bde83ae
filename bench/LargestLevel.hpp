// The shipped level with the most cells and vehicles, which the level benchmarks run.
#pragma once

#include <filesystem>

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"

namespace bench {

inline std::filesystem::path LargestShippedLevel() {
  std::filesystem::path largest;
  std::size_t size = 0;
  for (const auto& file : content::LevelList::Read(content::LevelList::ShippedPath())) {
    const content::LevelFile level = content::LevelFile::Read(file);
    std::size_t vehicles = 0;
    for (const auto& queue : level.queues) vehicles += queue.size();
    const std::size_t weight = static_cast<std::size_t>(level.width * level.height) + vehicles;
    if (weight > size) {
      size = weight;
      largest = file;
    }
  }
  return largest;
}

}  // namespace bench
