// SafeArea: keeps its panel inside the part of the screen not covered by notches, rounded
// corners or system bars, re-fitting whenever the safe rectangle, the screen size or the
// orientation changes. A development run can simulate the safe areas of a few phones.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Screen.hpp"
#include "engine/math/Geometry.hpp"

#include <optional>
#include <string_view>

namespace engine {
class RectTransform;
}

namespace OrvelGames::SafeAreaContents {

enum class SimDevice { None = 0, iPhoneX = 1, iPhoneXsMax = 2, Pixel3XL_LSL = 3, Pixel3XL_LSR = 4 };

// The device of a name as the --sim-device option takes it ("iPhoneX"), or none.
std::optional<SimDevice> SimDeviceNamed(std::string_view name);

class SafeArea : public engine::Component {
 public:
  // Consulted only in a development run.
  static SimDevice Sim;

  engine::Ref<engine::RectTransform> Panel;
  engine::Rect LastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector2Int LastScreenSize{0, 0};
  std::optional<engine::ScreenOrientation> LastOrientation;  // none: not applied yet
  bool ConformX = true;
  bool ConformY = true;
  bool Logging = false;

  void Start() override;
  void Update() override;

  void Refresh();
  engine::Rect GetSafeArea() const;
  void ApplySafeArea(engine::Rect r);
};

}  // namespace OrvelGames::SafeAreaContents
