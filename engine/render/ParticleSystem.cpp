// The burst's cubes: throw, fall, spin, shrink.
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace engine {

// Runs a burst as real child objects, each paired with a record of its velocity, spin and age.
// Play draws random numbers to fill the records, Update moves the cubes and retires the old ones,
// and Stop destroys whatever is left. OnEnable stirs the seed before playing, since Play consumes
// it.
float ParticleSystem::Random() {
  // xorshift32: a burst looks the same on every run, and every clone differs by its seed.
  seed ^= seed << 13;
  seed ^= seed >> 17;
  seed ^= seed << 5;
  return static_cast<float>(seed) / 4294967296.0f;
}

void ParticleSystem::Play() {
  constexpr float TAU = 6.2831853f;
  // Cubes are added to those still alive, so a second Play overlaps the first burst.
  for (int i = 0; i < count; ++i) {
    GameObject* cube = GameObject::Create("Particle", &transform());
    cube->transform().SetLocalScale(Vector3(size));
    auto* renderer = cube->AddComponent<MeshRenderer>();
    renderer->SetMesh(MeshCache::Instance().Cube());
    // Colours repeat in order: with four of them, cube 5 takes index 1.
    const Color color = colors.empty() ? Color::White() : colors[static_cast<std::size_t>(i) % colors.size()];
    renderer->SetSharedMaterials({std::make_shared<Material>("Particle", color)});
    renderer->castShadows = false;
    const float angle = Random() * TAU;
    const float outwards = 0.35f + 0.65f * Random();
    // Upward speed is 0.8 to 1.4 times `speed`, so 3.2 to 5.6 at the default 4.
    particles.push_back({cube,
                         Vector3(std::cos(angle) * outwards, 0.8f + 0.6f * Random(), std::sin(angle) * outwards) * speed,
                         Vector3(Random(), Random(), Random()) * 540.0f, 0.0f});
  }
}

void ParticleSystem::Stop() {
  for (const Particle& particle : particles) {
    if (particle.object) Destroy(particle.object.Get());
  }
  particles.clear();
}

void ParticleSystem::OnEnable() {
  seed += static_cast<std::uint32_t>(Time::frameCount()) * 2654435761u + 1u;
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  for (Particle& particle : particles) {
    particle.age += dt;
    // The cube may have been destroyed elsewhere; its record is dropped below.
    if (!particle.object) continue;
    Transform& t = particle.object->transform();
    particle.velocity.y -= gravity * dt;
    t.SetPosition(t.position() + particle.velocity * dt);
    t.SetRotation(t.rotation() * Euler(particle.spin * dt));
    // Halfway through its life a 0.14 cube measures 0.07. The clamp stops a long frame that
    // overshoots the lifetime from giving a negative scale.
    t.SetLocalScale(Vector3(size * std::max(0.0f, 1.0f - particle.age / lifetime)));
  }
  std::erase_if(particles, [this](const Particle& particle) {
    if (particle.age < lifetime && particle.object) return false;
    if (particle.object) Destroy(particle.object.Get());
    return true;
  });
}

}  // namespace engine
