// How a stack (the game-state history: class names, the most recent on top) is stored: a
// list from the bottom up, read back as a stack of the same element type.
#pragma once

#include <algorithm>
#include <stack>
#include <vector>

#include "engine/serial/Value.hpp"

template <engine::serial::Encodable T, class Container>
struct engine::serial::ValueCodec<std::stack<T, Container>> {
  static constexpr std::string_view TypeName = "List";
  static Value ToValue(std::stack<T, Container> stack) {
    std::vector<T> items;
    items.reserve(stack.size());
    for (; !stack.empty(); stack.pop()) {
      items.push_back(stack.top());
    }
    std::reverse(items.begin(), items.end());
    return ValueCodec<std::vector<T>>::ToValue(items);
  }
  static std::stack<T, Container> FromValue(const Value& v) {
    std::stack<T, Container> stack;
    for (T& item : ValueCodec<std::vector<T>>::FromValue(v)) {
      stack.push(std::move(item));
    }
    return stack;
  }
};
