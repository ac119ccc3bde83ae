// AudioMixerGroup: volume and nesting.
#include "engine/audio/AudioMixerGroup.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

// Groups form a chain of shared parent links that SetParent keeps free of cycles, which
// EffectiveVolume needs in order to end. It multiplies up the chain on each call and caches
// nothing.
AudioMixerGroup::AudioMixerGroup(std::string name_, std::shared_ptr<AudioMixerGroup> parent_)
    : name(std::move(name_)) {
  SetParent(std::move(parent_));
}

void AudioMixerGroup::SetVolume(float value) { volume = std::max(value, 0.0f); }

void AudioMixerGroup::SetParent(std::shared_ptr<AudioMixerGroup> value) {
  // Starts at the new parent itself, so self-nesting is caught too, and a refused call leaves the
  // old parent in place.
  for (const AudioMixerGroup* group = value.get(); group != nullptr; group = group->parent.get()) {
    if (group == this) {
      throw std::invalid_argument("mixer group '" + name + "' cannot be nested under '" +
                                  value->name + "': that would make a cycle");
    }
  }
  parent = std::move(value);
}

float AudioMixerGroup::EffectiveVolume() const {
  float result = volume;
  for (const AudioMixerGroup* group = parent.get(); group != nullptr; group = group->parent.get()) {
    result *= group->volume;
  }
  return result;
}

}  // namespace engine
