// Currency balances through the save system.
#include "game/persistence/CurrencyData.hpp"

#include <utility>

#include "game/core/Orvel.hpp"
#include "game/persistence/SaveSystem.hpp"

namespace OrvelGames::Systems::Currency {

CurrencyData::CurrencyData(CurrencyDef def)
    : key(std::move(def.key)),
      willAbbrivate(def.willAbbrivate),
      willFormat(def.willFormat),
      specialFormat(std::move(def.specialFormat)),
      willTrackFlow(def.willTrackFlow),
      currenyPerPoint(def.currenyPerPoint),
      maxAmount(def.maxAmount) {}

double CurrencyData::Currency() const {
  return Orvel::GetSystem<SaveSystem>()->Get<double>(SaveKey(), 0.0);
}

void CurrencyData::SetCurrency(double value) {
  Orvel::GetSystem<SaveSystem>()->Set<double>(SaveKey(), value <= 0.0 ? 0.0 : value);
}

double CurrencyData::SetCurrency(double amount, bool isAnimated) {
  const double old = Currency();
  SetCurrency(amount);
  if (OnVisibleCurrencyUpdate) {
    OnVisibleCurrencyUpdate(amount - old, isAnimated);
  }
  return Currency();
}

double CurrencyData::SetCurrency(double amount, engine::Vector2 senderPos,
                                 std::function<void()> onComplete) {
  const double old = Currency();
  SetCurrency(amount);
  if (OnCurrencyUpdateFlow) {
    OnCurrencyUpdateFlow(amount - old, senderPos, std::move(onComplete));
  }
  return Currency();
}

double CurrencyData::AddCurrency(double amount, bool isAnimated) {
  return SetCurrency(Currency() + amount, isAnimated);
}

double CurrencyData::AddCurrency(double amount, engine::Vector2 senderPos,
                                 std::function<void()> onComplete) {
  return SetCurrency(Currency() + amount, senderPos, std::move(onComplete));
}

}  // namespace OrvelGames::Systems::Currency
