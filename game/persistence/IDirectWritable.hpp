// IDirectWritable: a saved value that turns itself into bytes and is written to a file of
// its own instead of the save file.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <vector>

namespace OrvelGames::Systems {

class IDirectWritable {
 public:
  virtual ~IDirectWritable() = default;
  virtual std::vector<std::uint8_t> GetByteArray() const = 0;
  // Rebuilds the value from bytes that GetByteArray gave.
  virtual void SetWritable(std::span<const std::uint8_t> byteArray) = 0;
};

template <class T>
concept DirectWritable = std::derived_from<T, IDirectWritable>;

}  // namespace OrvelGames::Systems
