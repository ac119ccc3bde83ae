// FrameStats: the per-frame log line and the overlay's text.
#include "app/lotfill/FrameStats.hpp"

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lotfill {
namespace {

// Turns the engine's frame timings and render counters into a log row per recorded frame and an
// overlay text averaged over a time window. Update and OnApplicationQuit both feed Record, which
// drops a frame number it has already handled, so neither needs to know what the other recorded.
// Create fills in def before it returns, since Record takes the log handle and the launch time
// from it. A null overlayText means there is no overlay, and Record then skips the averaging.
constexpr double OVERLAY_PERIOD = 0.5;  // seconds between overlay updates
constexpr float OVERLAY_FONT = 26.0f;   // canvas units at the 1080 x 1920 reference

double Milliseconds(double seconds) { return seconds * 1000.0; }

}  // namespace

FrameStats& FrameStats::Create(const FrameStatsDef& def) {
  engine::GameObject* object = engine::GameObject::Create("FrameStats");
  engine::SceneManager::MoveGameObjectToScene(*object, engine::SceneManager::persistentScene());
  auto* stats = object->AddComponent<FrameStats>();
  stats->def = def;
  if (def.log != nullptr) std::fputs(LOG_HEADER, def.log);
  if (def.overlay) stats->BuildOverlay();
  return *stats;
}

void FrameStats::BuildOverlay() {
  engine::RectTransform& root = engine::RectTransform::Create("StatsOverlay");
  engine::SceneManager::MoveGameObjectToScene(root.gameObject(), engine::SceneManager::persistentScene());
  auto* canvas = root.gameObject().AddComponent<engine::Canvas>();
  canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({1080.0f, 1920.0f});
  canvas->SetMatchWidthOrHeight(0.5f);
  canvas->SetSortingOrder(1000);  // over every screen

  engine::RectTransform& panel = engine::RectTransform::Create("Panel", &root);
  panel.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  panel.SetPivot({0.0f, 0.0f});
  // The text has three lines; 4.6 font sizes come to 119.6 units, which leaves room for line
  // spacing.
  panel.SetSizeDelta({560.0f, OVERLAY_FONT * 4.6f});
  panel.SetAnchoredPosition({12.0f, 12.0f});
  auto* back = panel.gameObject().AddComponent<engine::Image>();
  back->SetColor(engine::Color(0.08f, 0.09f, 0.12f, 0.72f));
  // The overlay sorts above the game's screens, so it must not catch touches meant for them.
  back->SetRaycastTarget(false);

  engine::RectTransform& label = engine::RectTransform::Create("Numbers", &panel);
  label.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  // With stretched anchors the size is relative to the panel: 560 - 24 = 536 units wide.
  label.SetSizeDelta({-24.0f, -12.0f});
  overlayText = label.gameObject().AddComponent<engine::Text>();
  overlayText->SetFontSize(OVERLAY_FONT);
  overlayText->SetHorizontalAlignment(engine::HorizontalAlignment::Left);
  overlayText->SetVerticalAlignment(engine::VerticalAlignment::Middle);
  overlayText->SetColor(engine::Color(0.93f, 0.95f, 1.0f));
  overlayText->SetRaycastTarget(false);
}

// A frameCount() of 1 passes 0, which Record drops because lastRecorded starts at 0.
void FrameStats::Update() { Record(engine::Time::frameCount() - 1); }

void FrameStats::OnApplicationQuit() {
  // No later Update will report the current frame, so its own number is passed, without the - 1.
  Record(engine::Time::frameCount());
  if (def.log != nullptr) std::fflush(def.log);
}

void FrameStats::Record(std::int64_t frame) {
  if (frame <= lastRecorded) return;
  lastRecorded = frame;
  const engine::FrameTimings& t = engine::Engine::Instance().lastFrameTimings();
  const engine::RenderStats& render = engine::RenderSystem::Instance().FrameStats();
  // Only these three phases count: 4 ms + 6 ms + 2 ms gives 12 ms, and time spent outside them is
  // not in frame_ms.
  const double total = t.simulation + t.render + t.present;
  if (def.log != nullptr) {
    const double end = std::chrono::duration<double>(std::chrono::steady_clock::now() - def.launch).count();
    fmt::print(def.log, "{} {:.2f} {:.3f} {:.3f} {:.3f} {:.3f} {} {} {} {}\n", frame, Milliseconds(end),
               Milliseconds(total), Milliseconds(t.simulation), Milliseconds(t.render), Milliseconds(t.present),
               render.drawCalls, render.triangles, render.items, t.allocations);
  }
  if (overlayText == nullptr) return;
  ++windowFrames;
  windowFrame += total;
  windowSimulation += t.simulation;
  windowRender += t.render;
  windowPresent += t.present;
  windowAllocations += t.allocations;
  const double now = engine::Time::realtimeSinceStartup();
  if (now - windowStart < OVERLAY_PERIOD) return;
  // At least 1 here, as the count was just raised. With 30 frames in 0.5 s the text shows 60 fps;
  // the times and allocations are means over those 30, while draws and triangles are the latest
  // frame's.
  const double n = windowFrames;
  overlayText->SetText(fmt::format(
      "{:.0f} fps  frame {:.1f} ms\nsim {:.2f}  render {:.2f}  present {:.2f} ms\n{} draws  {}k tris  {:.1f} allocs",
      n / std::max(now - windowStart, 1e-6), Milliseconds(windowFrame / n), Milliseconds(windowSimulation / n),
      Milliseconds(windowRender / n), Milliseconds(windowPresent / n), render.drawCalls, render.triangles / 1000,
      static_cast<double>(windowAllocations) / n));
  windowFrames = 0;
  windowFrame = windowSimulation = windowRender = windowPresent = 0.0;
  windowAllocations = 0;
  windowStart = now;
}

}  // namespace lotfill
