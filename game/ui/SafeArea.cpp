// Safe-area fitting and the simulated phones' safe rectangles.
#include "game/ui/SafeArea.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/RectTransform.hpp"

#include <array>

namespace OrvelGames::SafeAreaContents {
namespace {

// Safe rectangles as fractions of the screen (x, y from the bottom left, width, height),
// measured from each phone's published notch and home-indicator insets.
struct SimRects {
  engine::Rect portrait;
  engine::Rect landscape;
};

constexpr std::array<SimRects, 5> SIM_RECTS{{
    {{0, 0, 1, 1}, {0, 0, 1, 1}},
    // iPhone X: 2436 x 1125, notch 132 px, home indicator 102 (portrait) / 63 (landscape).
    {{0.0f, 102.0f / 2436.0f, 1.0f, 2202.0f / 2436.0f},
     {132.0f / 2436.0f, 63.0f / 1125.0f, 2172.0f / 2436.0f, 1062.0f / 1125.0f}},
    // iPhone XS Max: 2688 x 1242, the same insets at its density.
    {{0.0f, 102.0f / 2688.0f, 1.0f, 2454.0f / 2688.0f},
     {132.0f / 2688.0f, 63.0f / 1242.0f, 2424.0f / 2688.0f, 1179.0f / 1242.0f}},
    // Pixel 3 XL: 2960 x 1440, notch 171 px; landscape with the notch on the left.
    {{0.0f, 0.0f, 1.0f, 2789.0f / 2960.0f}, {171.0f / 2960.0f, 0.0f, 2789.0f / 2960.0f, 1.0f}},
    // Pixel 3 XL, landscape with the notch on the right.
    {{0.0f, 0.0f, 1.0f, 2789.0f / 2960.0f}, {0.0f, 0.0f, 2789.0f / 2960.0f, 1.0f}},
}};

constexpr std::array<std::string_view, 5> SIM_NAMES{"None", "iPhoneX", "iPhoneXsMax", "Pixel3XL_LSL", "Pixel3XL_LSR"};

}  // namespace

SimDevice SafeArea::Sim = SimDevice::None;

std::optional<SimDevice> SimDeviceNamed(std::string_view name) {
  for (std::size_t i = 0; i < SIM_NAMES.size(); ++i) {
    if (SIM_NAMES[i] == name) return static_cast<SimDevice>(i);
  }
  return std::nullopt;
}

void SafeArea::Start() {
  Panel = engine::RectTransform::Find(gameObject());
  if (!Panel) {
    engine::Log::Error("Cannot apply safe area - no RectTransform found on {}", name());
    engine::Destroy(&gameObject());
    return;
  }
  Refresh();
}

void SafeArea::Update() {
  if (Panel) Refresh();
}

void SafeArea::Refresh() {
  const engine::Rect safeArea = GetSafeArea();
  const engine::Vector2Int size{engine::Screen::width(), engine::Screen::height()};
  if (safeArea != LastSafeArea || size != LastScreenSize || LastOrientation != engine::Screen::orientation()) {
    LastScreenSize = size;
    LastOrientation = engine::Screen::orientation();
    ApplySafeArea(safeArea);
  }
}

engine::Rect SafeArea::GetSafeArea() const {
  if (!engine::Application::isDevelopmentBuild() || Sim == SimDevice::None) return engine::Screen::safeArea();
  const SimRects& rects = SIM_RECTS[static_cast<std::size_t>(Sim)];
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  const engine::Rect& f = height > width ? rects.portrait : rects.landscape;
  return {f.x * width, f.y * height, f.width * width, f.height * height};
}

void SafeArea::ApplySafeArea(engine::Rect r) {
  LastSafeArea = r;
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  if (!ConformX) {
    r.x = 0.0f;
    r.width = width;
  }
  if (!ConformY) {
    r.y = 0.0f;
    r.height = height;
  }
  if (width > 0.0f && height > 0.0f) {
    const engine::Vector2 anchorMin{r.x / width, r.y / height};
    const engine::Vector2 anchorMax{(r.x + r.width) / width, (r.y + r.height) / height};
    if (anchorMin.x >= 0.0f && anchorMin.y >= 0.0f && anchorMax.x >= 0.0f && anchorMax.y >= 0.0f && Panel) {
      Panel->SetAnchors(anchorMin, anchorMax);
    }
  }
  if (Logging) {
    engine::Log::Info("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}", name(), r.x,
                      r.y, r.width, r.height, engine::Screen::width(), engine::Screen::height());
  }
}

}  // namespace OrvelGames::SafeAreaContents
