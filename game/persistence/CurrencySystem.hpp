// CurrencySystem: the known currencies, found by key.
#pragma once

#include <string_view>
#include <vector>

#include "game/core/BaseSystem.hpp"
#include "game/persistence/CurrencyData.hpp"

namespace OrvelGames::Systems::Currency {

class CurrencySystem : public BaseSystem<CurrencySystem> {
 public:
  // Set by the scene; the assets are owned elsewhere.
  std::vector<CurrencyData*> currencyScriptables;

  // The first currency whose key is exactly `key`, or null.
  CurrencyData* GetCurrency(std::string_view key) const;
};

}  // namespace OrvelGames::Systems::Currency
