// ParticleSystem: a burst of small cubes thrown up and out from the object's position; they
// spin, fall and shrink away over their lifetime. A burst starts when the component is
// enabled (with playOnEnable, so a pooled clone bursts each time it is spawned) or on Play.
// Each cube is a child object with its own renderer, removed when its life ends.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class ParticleSystem : public Component {
 public:
  int count = 24;           // cubes per burst
  float lifetime = 1.2f;    // seconds
  float speed = 4.0f;       // world units per second at the start, upwards and outwards
  float gravity = 9.8f;     // world units per second squared
  float size = 0.14f;       // world units, the cube's side at birth
  bool playOnEnable = true;
  std::vector<Color> colors{Color::Hex(0xF2A541), Color::Hex(0x4FB3BF), Color::Hex(0xE85D75), Color::Hex(0x7BC96F)};

  void Play();
  // Ends the burst; its cubes go at the end of the frame.
  void Stop();
  bool isPlaying() const { return !particles.empty(); }
  std::size_t particleCount() const { return particles.size(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Particle {
    Ref<GameObject> object;
    Vector3 velocity{0.0f};
    Vector3 spin{0.0f};  // degrees per second about each axis
    float age = 0.0f;
  };
  float Random();  // 0 to 1, from the system's own sequence

  std::vector<Particle> particles;
  std::uint32_t seed = 0x9E3779B9u;
};

}  // namespace engine
