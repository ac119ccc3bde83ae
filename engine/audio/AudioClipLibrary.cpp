// The table of named clips.
#include "engine/audio/AudioClipLibrary.hpp"

#include <functional>
#include <map>
#include <string>

namespace engine {
namespace {

// Clips live in a function-local static map, built on first use, so registering does not depend on
// static initialisation order. The transparent std::less<> lets Find search by string_view without
// building a std::string.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Table() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> table;
  return table;
}

}  // namespace

void AudioClipLibrary::Register(std::shared_ptr<const AudioClip> clip) {
  if (clip) {
    Table().insert_or_assign(clip->Name(), std::move(clip));
  }
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) {
  const auto found = Table().find(name);
  return found == Table().end() ? nullptr : found->second;
}

void AudioClipLibrary::Clear() { Table().clear(); }

}  // namespace engine
