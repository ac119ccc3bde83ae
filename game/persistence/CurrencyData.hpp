// CurrencyData: one soft currency (coins, gems...). Its balance lives in the save data under
// "Orvel.Currency." + key, never below 0; listeners (the currency display) hear of every
// change through two callback slots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/Math.hpp"

namespace OrvelGames::Systems::Currency {

struct CurrencyDef {
  std::string key{};              // identity; also forms the save key
  bool willAbbrivate = true;      // the display abbreviates large numbers
  bool willFormat = true;         // the display groups thousands when not abbreviating
  std::string specialFormat{};    // optional "{0}" format around the shown number
  bool willTrackFlow = true;      // the display flies particles on flow updates
  double currenyPerPoint = 10.0;  // amount per point
  std::uint32_t maxAmount = 50;
};

class CurrencyData {
 public:
  explicit CurrencyData(CurrencyDef def);

  // (delta, instant): after a plain balance change.
  std::function<void(double, bool)> OnVisibleCurrencyUpdate;
  // (delta, screen position, completion): after a change that flies particles from there.
  std::function<void(double, engine::Vector2, std::function<void()>)> OnCurrencyUpdateFlow;

  const std::string& Key() const { return key; }
  bool WillAbbrivate() const { return willAbbrivate; }
  bool WillFormat() const { return willFormat; }
  const std::string& SpecialFormat() const { return specialFormat; }
  bool WillTrackFlow() const { return willTrackFlow; }
  double CurrencyPerPoint() const { return currenyPerPoint; }
  std::uint32_t MaxAmount() const { return maxAmount; }

  // The stored balance; 0 when none was ever stored.
  double Currency() const;
  // Stores value, or 0 for a value at or below 0.
  void SetCurrency(double value);

  // Sets the balance and tells OnVisibleCurrencyUpdate the requested change (amount minus
  // the old balance, before the clamp at 0). Returns the stored balance.
  double SetCurrency(double amount, bool isAnimated);
  // The same, telling OnCurrencyUpdateFlow instead.
  double SetCurrency(double amount, engine::Vector2 senderPos, std::function<void()> onComplete);
  double AddCurrency(double amount, bool isAnimated);
  double AddCurrency(double amount, engine::Vector2 senderPos, std::function<void()> onComplete);

 private:
  std::string SaveKey() const { return "Orvel.Currency." + key; }

  std::string key;
  bool willAbbrivate;
  bool willFormat;
  std::string specialFormat;
  bool willTrackFlow;
  double currenyPerPoint;
  std::uint32_t maxAmount;
};

}  // namespace OrvelGames::Systems::Currency
