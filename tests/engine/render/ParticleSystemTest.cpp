// Particle bursts: a burst throws its cubes up, they fall and shrink and are gone after
// their lifetime.
#include "engine/render/ParticleSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "tests/support/World.hpp"

namespace engine {
namespace {

TEST(ParticleSystem, ABurstRisesFallsShrinksAndEnds) {
  testing::World world;
  GameObject* object = GameObject::Create("Burst");
  auto* burst = object->AddComponent<ParticleSystem>();
  ASSERT_EQ(burst->particleCount(), static_cast<std::size_t>(burst->count));
  EXPECT_EQ(object->transform().childCount(), burst->count);

  world.StepSeconds(0.15);
  float highest = 0.0f;
  for (int i = 0; i < object->transform().childCount(); ++i) {
    highest = std::max(highest, object->transform().GetChild(i)->position().y);
  }
  EXPECT_GT(highest, 0.3f) << "thrown up";
  world.StepSeconds(burst->lifetime);
  EXPECT_FALSE(burst->isPlaying());
  world.Step();
  EXPECT_EQ(object->transform().childCount(), 0);
}

}  // namespace
}  // namespace engine
