// CurrencyScene: a small scene of its own for the currency display: a table with three coin
// stacks seen by a main camera, a counter of the "Coins" currency at the top, a Collect
// button that flies coins from the next stack to the counter and a Spend button that spends
// through the currency event. The first scene must be loaded before it.
#pragma once

#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/ui/Button.hpp"
#include "game/persistence/CurrencyData.hpp"

namespace content::scenes {

inline constexpr std::string_view CURRENCY_SCENE = "Scenes/Currency.scene";
inline constexpr double COLLECT_AMOUNT = 25.0;  // coins per Collect
inline constexpr float SPEND_AMOUNT = 10.0f;    // coins per Spend

void BuildCurrencyScene();

// The buttons' actions; logs where the buttons are on the screen once laid out.
class CurrencyDemo : public engine::Component {
 public:
  OrvelGames::Systems::Currency::CurrencyData* currency = nullptr;
  engine::Ref<engine::Button> collectButton;
  engine::Ref<engine::Button> spendButton;
  std::vector<engine::Vector3> stacks;  // world points of the coin stacks

  void Start() override;
  void Collect();
  void Spend();

 private:
  std::size_t nextStack = 0;
};

}  // namespace content::scenes
