// AudioClipLibrary: the clips the game can name, registered once at start-up (content
// synthesises them) and found by name by the data assets that refer to them.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.hpp"

namespace engine {

class AudioClipLibrary {
 public:
  // Registers the clip under its own name, replacing a clip of the same name.
  static void Register(std::shared_ptr<const AudioClip> clip);
  // Null when no clip has that name.
  static std::shared_ptr<const AudioClip> Find(std::string_view name);
  static void Clear();
};

}  // namespace engine
