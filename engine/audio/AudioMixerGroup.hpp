// AudioMixerGroup: a named volume bus. Groups nest; what a source plays through a group
// is scaled by the volume of that group and of every group above it.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup {
 public:
  explicit AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);

  const std::string& Name() const { return name; }

  float Volume() const { return volume; }  // linear gain, 1 = unchanged
  void SetVolume(float value);             // negative values are taken as 0

  const std::shared_ptr<AudioMixerGroup>& Parent() const { return parent; }
  // Throws std::invalid_argument when the new parent is this group or one of its children.
  void SetParent(std::shared_ptr<AudioMixerGroup> value);

  // This group's volume times that of every ancestor.
  float EffectiveVolume() const;

 private:
  std::string name;
  float volume = 1.0f;
  std::shared_ptr<AudioMixerGroup> parent;
};

}  // namespace engine
