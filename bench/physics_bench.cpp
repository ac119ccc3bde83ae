// Cost of one physics pass on a full board: 20 x 20 static cell triggers and 200 kinematic
// trigger boxes, 10 of which move before every pass (one per free row, sweeping across it).
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

constexpr int kBoardSize = 20;
constexpr int kBoxes = 200;
constexpr int kMoving = 10;

// Counts the contacts a cell hears, as a cell component of the game would react to them.
class CellCounter final : public Component {
 public:
  void OnTriggerEnter(Collider&) override { ++events; }
  void OnTriggerExit(Collider&) override { ++events; }
  static inline std::int64_t events = 0;
};

GameObject* MakeBox(const Vector3& position) {
  GameObject* box = GameObject::Create("box");
  box->transform().SetPosition(position);
  box->AddComponent<Rigidbody>();
  auto* collider = box->AddComponent<BoxCollider>();
  collider->SetSize(Vector3(0.8f));
  collider->SetIsTrigger(true);
  return box;
}

void PhysicsPassOnFullBoard(benchmark::State& state) {
  HeadlessPlatform platform;
  Engine engine(platform);
  for (int z = 0; z < kBoardSize; ++z) {
    for (int x = 0; x < kBoardSize; ++x) {
      GameObject* cell = GameObject::Create("cell");
      cell->transform().SetPosition({float(x), 0.0f, float(z)});
      auto* collider = cell->AddComponent<BoxCollider>();
      collider->SetSize({1.0f, 0.2f, 1.0f});
      collider->SetIsTrigger(true);
      cell->AddComponent<CellCounter>();
    }
  }
  // Resting boxes fill the lower rows; each moving box has a row of its own above them.
  for (int i = 0; i < kBoxes - kMoving; ++i) MakeBox({float(i % kBoardSize), 0.35f, float(i / kBoardSize)});
  std::vector<Transform*> moving;
  for (int i = 0; i < kMoving; ++i) moving.push_back(&MakeBox({0.0f, 0.35f, float(kBoardSize / 2 + i)})->transform());

  PhysicsWorld& physics = engine.Get<PhysicsWorld>();
  physics.RunPass();
  CellCounter::events = 0;
  std::int64_t pass = 0;
  for (auto _ : state) {
    ++pass;
    for (int i = 0; i < kMoving; ++i) {
      // Up to 0.05 units per pass: 12 units/s at 240 passes per second.
      const float x = 9.5f + 9.5f * std::sin(0.005f * float(pass) + float(i));
      moving[i]->SetPosition({x, 0.35f, float(kBoardSize / 2 + i)});
    }
    physics.FixedStep(Time::kFixedStep);
  }
  state.counters["colliders"] = double(physics.bodyCount());
  state.counters["broadphase_pairs"] = double(physics.broadphasePairCount());
  state.counters["cell_events_per_pass"] = double(CellCounter::events) / double(pass);
}
BENCHMARK(PhysicsPassOnFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
