// ThreeDSoundSettings: how a per-object source fades with distance, part of AudioableData.
#pragma once

#include <vector>

#include "engine/audio/AudioPlayer.hpp"

namespace OrvelGames::Systems::AudioSystems {

struct ThreeDSoundSettings {
  float dopplerLevel = 1.0f;
  float spread = 0.0f;  // degrees
  engine::AudioRolloffMode volumeRolloff = engine::AudioRolloffMode::Custom;
  float distanceMin = 1.0f;    // world units
  float distanceMax = 500.0f;  // world units
  // Gain over the distance as a fraction of distanceMax; used by the Custom rolloff.
  std::vector<engine::AudioCurveKey> distanceCurve{{0.0f, 1.0f}, {1.0f, 0.0f}};
};

}  // namespace OrvelGames::Systems::AudioSystems
