// Currency balances through the save system, and reading a currency asset.
#include "game/persistence/CurrencyData.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/serial/Value.hpp"
#include "game/core/AssetJson.hpp"
#include "game/core/Orvel.hpp"
#include "game/persistence/SaveSystem.hpp"

namespace OrvelGames::Systems::Currency {

using engine::serial::ValueType;

// Takes the definition by value and moves it in. The icon and sound stay unset until the content
// calls SetIconSprite and SetSound.
CurrencyData::CurrencyData(CurrencyDef def) : def(std::move(def)) {}

// Reads the save system on each call and caches nothing, so a reload of the save data shows at
// once. It asks for the raw Value because Get<double> would throw InvalidCast on a balance stored
// as an integer.
double CurrencyData::Currency() const {
  const engine::serial::Value stored =
      Orvel::GetSystem<SaveSystem>()->Get<engine::serial::Value>(SaveKey(), {});
  switch (stored.Type()) {
    case ValueType::Null:
      return 0.0;
    case ValueType::Double:
      return stored.AsDouble();
    case ValueType::Int32:
    case ValueType::Int64:
    case ValueType::Float: {
      // An Int64 beyond 2^53 may be rounded here, since a double cannot hold every integer that
      // large.
      const double value = stored.Type() == ValueType::Int32   ? stored.AsInt32()
                           : stored.Type() == ValueType::Int64 ? static_cast<double>(stored.AsInt64())
                                                               : stored.AsFloat();
      engine::Log::Warning("Currency '{}' is stored as {}, not Double; reading it as {}", SaveKey(),
                           stored.TypeName(), value);
      return value;
    }
    default:
      engine::Log::Warning("Currency '{}' is stored as {}, not a number; reading it as 0", SaveKey(),
                           stored.TypeName());
      return 0.0;
  }
}

void CurrencyData::SetCurrency(double value) {
  Orvel::GetSystem<SaveSystem>()->Set<double>(SaveKey(), value <= 0.0 ? 0.0 : value);
}

// The old balance must be read before the store, or the change would come out wrong. With 30
// stored and an amount of -20, listeners hear -50 while the balance falls only to 0. The result is
// read back, so it includes the clamp.
double CurrencyData::SetCurrency(double amount, bool isAnimated) {
  const double old = Currency();
  SetCurrency(amount);
  OnVisibleCurrencyUpdate(amount - old, isAnimated);
  return Currency();
}

double CurrencyData::SetCurrency(double amount, engine::Vector2 senderPos,
                                 std::function<void()> onComplete) {
  const double old = Currency();
  SetCurrency(amount);
  // Calling an empty std::function throws, hence the test. When a display is set, onComplete is
  // handed to it and is not called here.
  if (OnCurrencyUpdateFlow) {
    OnCurrencyUpdateFlow(amount - old, senderPos, std::move(onComplete));
  } else {
    // No display flies this currency: the displays still count the change, and the caller
    // still hears that it is done.
    OnVisibleCurrencyUpdate(amount - old, false);
    if (onComplete) onComplete();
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

CurrencyData CurrencyData::FromJson(const nlohmann::json& document) {
  using namespace AssetJson;
  // Unknown names are rejected before any value is read. A new field must be added both to this
  // list and to the reads below.
  ExpectFields(document, {"key", "icon", "sound", "willAbbrivate", "willFormat", "specialFormat",
                          "willTrackFlow", "currenyPerPoint", "maxAmount"});
  CurrencyDef def;
  // Each read passes the member's current value as the fallback, so an absent field keeps the
  // default from CurrencyDef.
  def.key = ReadString(document, "key", def.key);
  def.iconName = ReadString(document, "icon", def.iconName);
  def.soundName = ReadString(document, "sound", def.soundName);
  def.willAbbrivate = ReadBool(document, "willAbbrivate", def.willAbbrivate);
  def.willFormat = ReadBool(document, "willFormat", def.willFormat);
  def.specialFormat = ReadString(document, "specialFormat", def.specialFormat);
  def.willTrackFlow = ReadBool(document, "willTrackFlow", def.willTrackFlow);
  def.currenyPerPoint = ReadDouble(document, "currenyPerPoint", def.currenyPerPoint);
  def.maxAmount = ReadUInt32(document, "maxAmount", def.maxAmount);
  return CurrencyData(std::move(def));
}

}  // namespace OrvelGames::Systems::Currency
