// How a stack (the game-state history: class names, the most recent on top) is stored: a
// list from the bottom up, read back as a stack of the same element type.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stack>
#include <vector>

#include "engine/serial/Value.hpp"

template <engine::serial::Encodable T, class Container>
struct engine::serial::ValueCodec<std::stack<T, Container>> {
  // The stack's container, bottom first, read without copying the stack.
  struct Items : std::stack<T, Container> {
    static const Container& Of(const std::stack<T, Container>& stack) { return stack.*&Items::c; }
  };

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
  static void Assign(Value& target, const std::stack<T, Container>& stack) {
    const Container& items = Items::Of(stack);
    List& list = target.MutableList();
    list.resize(items.size());
    std::size_t i = 0;
    for (const T& item : items) AssignValue(list[i++], item);
  }
  static std::stack<T, Container> FromValue(const Value& v) {
    std::stack<T, Container> stack;
    for (T& item : ValueCodec<std::vector<T>>::FromValue(v)) {
      stack.push(std::move(item));
    }
    return stack;
  }
};
