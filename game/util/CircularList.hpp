// A list whose neighbours wrap around: the element before the first is the last one.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace OrvelGames::Utilities {

template <class T>
class CircularList : public std::vector<T> {
 public:
  using std::vector<T>::vector;

  // The element before position i; the last element when i is 0.
  // Throws std::out_of_range when i is not a position of the list.
  const T& GetBack(std::size_t i) const {
    Check(i);
    return (*this)[i == 0 ? this->size() - 1 : i - 1];
  }

  // The element after position i; the first element when i is the last position.
  const T& GetFront(std::size_t i) const {
    Check(i);
    return (*this)[i + 1 == this->size() ? 0 : i + 1];
  }

 private:
  void Check(std::size_t i) const {
    if (i >= this->size()) {
      throw std::out_of_range("CircularList: position " + std::to_string(i) + " of " +
                              std::to_string(this->size()));
    }
  }
};

}  // namespace OrvelGames::Utilities
