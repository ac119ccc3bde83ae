// Currency look-up by key.
#include "game/persistence/CurrencySystem.hpp"

namespace OrvelGames::Systems::Currency {

// Scans in list order and skips null entries. The caller gets a pointer it does not own.
CurrencyData* CurrencySystem::GetCurrency(std::string_view key) const {
  for (CurrencyData* currency : currencyScriptables) {
    if (currency != nullptr && currency->Key() == key) {
      return currency;
    }
  }
  return nullptr;
}

}  // namespace OrvelGames::Systems::Currency
