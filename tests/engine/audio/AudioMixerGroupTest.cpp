// AudioMixerGroup: nesting that would make a cycle is refused and leaves the group as it was.
#include "engine/audio/AudioMixerGroup.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace engine {
namespace {

TEST(AudioMixerGroupTest, NestingUnderItselfOrADescendantIsRefused) {
  auto master = std::make_shared<AudioMixerGroup>("Master");
  auto music = std::make_shared<AudioMixerGroup>("Music", master);
  auto layer = std::make_shared<AudioMixerGroup>("Layer", music);
  master->SetVolume(0.5f);
  music->SetVolume(0.5f);
  layer->SetVolume(0.5f);

  EXPECT_THROW(master->SetParent(layer), std::invalid_argument);
  EXPECT_THROW(music->SetParent(music), std::invalid_argument);
  EXPECT_EQ(master->Parent(), nullptr);
  EXPECT_EQ(music->Parent(), master);
  EXPECT_FLOAT_EQ(layer->EffectiveVolume(), 0.125f);

  layer->SetParent(master);
  EXPECT_FLOAT_EQ(layer->EffectiveVolume(), 0.25f);
}

}  // namespace
}  // namespace engine
