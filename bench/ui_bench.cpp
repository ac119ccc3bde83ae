// Cost of the UI toolkit per frame with 200 widgets (buttons with images, a quarter with a
// text label) in 10 panels under canvas groups: layout alone, layout with a drag being
// routed, a tap (press, release and click in one frame), and building the draw list.
#include "bench/AllocationCounter.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CanvasSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

using namespace engine;

constexpr int kPanels = 10;
constexpr int kPerPanel = 20;

// Held in place for a benchmark's whole run: the click listeners capture this, so a copy or move
// would leave them counting into the old object.
struct Scene {
  HeadlessPlatform platform;
  // Declared after platform because it is built from it, and so is destroyed first.
  Engine engine{platform};
  int clicks = 0;

  Scene() {
    auto* canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
    canvas->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    for (int p = 0; p < kPanels; ++p) {
      RectTransform& panel = RectTransform::Create("panel " + std::to_string(p), &canvas->rectTransform());
      // The float casts keep the division from truncating to 0: panel 3 spans 0.3 to 0.4 of the
      // canvas height.
      panel.SetAnchors({0, p / float(kPanels)}, {1, (p + 1) / float(kPanels)});
      panel.SetSizeDelta({0, 0});
      panel.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.9f);
      for (int i = 0; i < kPerPanel; ++i) {
        RectTransform& item = RectTransform::Create("button", &panel);
        item.SetAnchors({i / float(kPerPanel), 0.1f}, {(i + 1) / float(kPerPanel), 0.9f});
        item.SetSizeDelta({-4, 0});
        item.gameObject().AddComponent<Image>();
        item.gameObject().AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        // Items 0, 4, 8, 12 and 16 get a label, so 5 per panel and 50 in all.
        if (i % 4 == 0) {
          RectTransform& label = RectTransform::Create("label", &item);
          label.SetAnchors({0, 0}, {1, 1});
          label.SetSizeDelta({0, 0});
          auto* text = label.gameObject().AddComponent<Text>();
          text->SetText("12");
          text->SetFontSize(24);
          // The label covers its whole button, so it must not take the pointer hits meant for it.
          text->SetRaycastTarget(false);
        }
      }
    }
    // Two frames run here, so first-time work stays out of the timing and the allocation count.
    Step();
    Step();
  }
  void Step() { engine.Step(1.0 / 60.0); }
  // Takes effect at the next Step; the fixed id makes presses, moves and releases one pointer.
  void Queue(PointerPhase phase, Vector2 at) { platform.QueuePointer({.phase = phase, .id = 1, .position = at}); }
};

// Passes each frame its index from 0. The count starts after the scene and the std::function
// exist, so building them is not charged to the frames; clicks is the run's total, not an average.
void Measure(benchmark::State& state, Scene& scene, const std::function<void(long long)>& frame) {
  const long long before = bench::allocations.load();
  long long frames = 0;
  for (auto _ : state) frame(frames++);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
  state.counters["clicks"] = scene.clicks;
}

void BM_UiLayoutFrame(benchmark::State& state) {
  Scene scene;
  Measure(state, scene, [&](long long) { scene.Step(); });
}
BENCHMARK(BM_UiLayoutFrame)->Unit(benchmark::kMicrosecond);

void BM_UiDragFrame(benchmark::State& state) {
  Scene scene;
  // Pressed once before measuring and never released, so every later move belongs to a held press.
  scene.Queue(PointerPhase::Down, {30, 100});
  scene.Step();
  Measure(state, scene, [&](long long f) {
    // Wraps to stay within x 30 to 1029 and y 100 to 1799; frame 1700 gives (730, 100).
    scene.Queue(PointerPhase::Move, {30.0f + static_cast<float>(f % 1000), 100.0f + static_cast<float>(f % 1700)});
    scene.Step();
  });
}
BENCHMARK(BM_UiDragFrame)->Unit(benchmark::kMicrosecond);

void BM_UiTapFrame(benchmark::State& state) {
  Scene scene;
  Measure(state, scene, [&](long long f) {
    // Button centres on a 1080 x 1920 surface, with cells of 54 x 192. Frame 13 taps column 13,
    // row 3, at (729, 672). Both indices come from f, so the taps repeat after 20 buttons and
    // don't visit all 200.
    const Vector2 at{27.0f + 54.0f * static_cast<float>(f % kPerPanel), 96.0f + 192.0f * static_cast<float>(f % kPanels)};
    scene.Queue(PointerPhase::Down, at);
    scene.Queue(PointerPhase::Up, at);
    scene.Step();
  });
}
BENCHMARK(BM_UiTapFrame)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList(benchmark::State& state) {
  Scene scene;
  CanvasSystem& canvases = CanvasSystem::Get();
  // No Step here: each build reuses the layout left by the constructor's two frames.
  Measure(state, scene, [&](long long) { benchmark::DoNotOptimize(canvases.BuildDrawList().quads.data()); });
  state.counters["quads"] = static_cast<double>(canvases.drawList().quads.size());
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
