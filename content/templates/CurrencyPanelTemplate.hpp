// The currency counter as the game shows it: a pill with the currency's icon at its left and
// the balance beside it; and the loading of a currency asset with its icon and sound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/RectTransform.hpp"
#include "game/persistence/CurrencyData.hpp"
#include "game/ui/CurrencyPanelHandler.hpp"

namespace content::templates {

inline constexpr float CURRENCY_PANEL_WIDTH = 360.0f;   // layout units
inline constexpr float CURRENCY_PANEL_HEIGHT = 112.0f;  // layout units

// The currencies the game knows and shows at the top of its screens, by asset name,
// authored as JSON: {"shown": ["Coins"]}. The game grants none, so it ships empty.
struct ShownCurrencies {
  std::vector<std::string> shown;
  // Throws std::runtime_error naming an unknown field or an entry that is not a name.
  static ShownCurrencies FromJson(const nlohmann::json& document);
};

// The asset registered under `name`, its icon and sound resolved from the names it gives.
OrvelGames::Systems::Currency::CurrencyData& LoadCurrency(std::string_view name);

// A counter of `currency` under `parent`, anchored at the parent's top centre.
OrvelGames::UI::Currency::CurrencyPanelHandler& BuildCurrencyPanel(
    engine::RectTransform& parent, OrvelGames::Systems::Currency::CurrencyData& currency);

}  // namespace content::templates
