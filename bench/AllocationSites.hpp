// AllocationSites: where the counted allocations come from. With the environment variable
// ALLOCATION_SITES=N, a benchmark records the call stack of every allocation made between
// Resume() and Pause() and prints the N commonest stacks with their functions and source
// lines, so what the counter finds can be traced to the code that allocates.
#pragma once

#include "bench/AllocationCounter.hpp"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench::AllocationSites {

constexpr int DEPTH = 24;
struct Stack {
  std::array<void*, DEPTH> frames{};
  int depth = 0;
};

inline std::vector<Stack> stacks;
inline std::atomic<std::size_t> recorded{0};
inline thread_local bool inside = false;
inline thread_local bool watched = false;  // the thread that called Resume(), as the counters count per thread

inline int Wanted() {
  const char* value = std::getenv("ALLOCATION_SITES");
  return value == nullptr ? 0 : std::atoi(value);
}

inline void Record() {
  if (inside || !watched) return;
  inside = true;
  const std::size_t i = recorded.fetch_add(1, std::memory_order_relaxed);
  if (i < stacks.size()) stacks[i].depth = backtrace(stacks[i].frames.data(), DEPTH);
  inside = false;
}

inline void Resume() {
  if (Wanted() <= 0) return;
  if (stacks.empty()) {
    stacks.resize(200000);
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder, which allocates, before anything is recorded
  }
  watched = true;
  engine::Allocations::observer.store(&Record);
}

inline void Pause() {
  engine::Allocations::observer.store(nullptr);
  watched = false;
}

// "function at file:line" of a return address, through addr2line on the object holding it.
inline std::string Describe(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "?";
  const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
  char hex[32];
  std::snprintf(hex, sizeof hex, "%#zx", static_cast<std::size_t>(offset));
  const std::string command = "addr2line -f -C -e '" + std::string(info.dli_fname) + "' " + hex + " 2>/dev/null";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[1024];
    std::string function, place;
    if (fgets(line, sizeof line, pipe) != nullptr) function = line;
    if (fgets(line, sizeof line, pipe) != nullptr) place = line;
    pclose(pipe);
    while (!function.empty() && function.back() == '\n') function.pop_back();
    while (!place.empty() && place.back() == '\n') place.pop_back();
    if (function.size() > 110) function = function.substr(0, 110) + "…";
    const auto slash = place.rfind('/');
    text = function + "  " + (slash == std::string::npos ? place : place.substr(slash + 1));
  }
  if (text.empty() || text.starts_with("??")) text = info.dli_sname != nullptr ? info.dli_sname : info.dli_fname;
  return text;
}

// Prints the commonest stacks, skipping the frames of the hooks themselves.
inline void Print() {
  const int wanted = Wanted();
  if (wanted <= 0) return;
  Pause();
  const std::size_t count = std::min(recorded.load(), stacks.size());
  std::map<std::vector<void*>, long long> tally;
  for (std::size_t i = 0; i < count; ++i) {
    const Stack& s = stacks[i];
    tally[std::vector<void*>(s.frames.begin() + std::min(3, s.depth), s.frames.begin() + s.depth)]++;
  }
  std::vector<std::pair<long long, std::vector<void*>>> sorted;
  for (auto& [frames, n] : tally) sorted.emplace_back(n, frames);
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::printf("allocation sites: %zu allocations recorded, %zu distinct stacks\n", count, sorted.size());
  std::map<void*, std::string> names;
  for (int k = 0; k < wanted && k < static_cast<int>(sorted.size()); ++k) {
    std::printf("--- %lld allocations\n", sorted[static_cast<std::size_t>(k)].first);
    // Down to the frame loop or the thread's start: what lies below is the same for all.
    for (void* frame : sorted[static_cast<std::size_t>(k)].second) {
      auto [it, fresh] = names.try_emplace(frame);
      if (fresh) it->second = Describe(frame);
      std::printf("    %s\n", it->second.c_str());
      if (it->second.find("Engine::Step(") != std::string::npos || it->second.starts_with("start_thread")) break;
    }
  }
  recorded = 0;
}

}  // namespace bench::AllocationSites
