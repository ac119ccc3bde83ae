// CurrencyData: one soft currency (coins, gems...), a data asset authored as JSON:
//   {"key": "Coins", "icon": "Coin", "sound": "CurrencyUpdate", "willAbbrivate": true,
//    "willFormat": true, "specialFormat": "", "willTrackFlow": true,
//    "currenyPerPoint": 10, "maxAmount": 50}
// "icon" and "sound" name a sprite and a sound asset that the content resolves. The balance
// lives in the save data under "Orvel.Currency." + key, never below 0; listeners (currency
// displays) hear of every change through the update callbacks and the one flow callback.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.hpp"
#include "engine/ui/UiSprite.hpp"

namespace OrvelGames::Systems::AudioSystems {
class Sound;
}

namespace OrvelGames::Systems::Currency {

struct CurrencyDef {
  std::string key{};              // identity; also forms the save key
  bool willAbbrivate = true;      // the display abbreviates large numbers
  bool willFormat = true;         // the display groups thousands when not abbreviating
  std::string specialFormat{};    // optional "{0}" format around the shown number
  bool willTrackFlow = true;      // the display flies particles on flow updates
  double currenyPerPoint = 10.0;  // amount per point
  std::uint32_t maxAmount = 50;
  std::string iconName{};         // the sprite the content gives as the icon
  std::string soundName{};        // the sound asset the content gives as the sound
};

// Callbacks called in the order they were added; one may remove itself (or another) while
// they are being called.
template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  // An id for Remove.
  int Add(Callback callback) {
    entries.push_back({++lastId, std::move(callback)});
    return lastId;
  }
  void Remove(int id) {
    std::erase_if(entries, [id](const Entry& entry) { return entry.id == id; });
  }
  bool Empty() const { return entries.empty(); }
  void operator()(Args... args) const {
    const std::vector<Entry> called = entries;
    for (const Entry& entry : called) {
      entry.callback(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Callback callback;
  };
  std::vector<Entry> entries;
  int lastId = 0;
};

class CurrencyData {
 public:
  CurrencyData() = default;
  explicit CurrencyData(CurrencyDef def);

  // (delta, instant): after a plain balance change.
  CallbackList<double, bool> OnVisibleCurrencyUpdate;
  // (delta, screen position, completion): after a change that flies particles from there.
  std::function<void(double, engine::Vector2, std::function<void()>)> OnCurrencyUpdateFlow;

  const std::string& Key() const { return def.key; }
  const std::optional<engine::UiSprite>& IconSprite() const { return icon; }
  const AudioSystems::Sound* Sound() const { return sound; }
  bool WillAbbrivate() const { return def.willAbbrivate; }
  bool WillFormat() const { return def.willFormat; }
  const std::string& SpecialFormat() const { return def.specialFormat; }
  bool WillTrackFlow() const { return def.willTrackFlow; }
  double CurrencyPerPoint() const { return def.currenyPerPoint; }
  std::uint32_t MaxAmount() const { return def.maxAmount; }
  const std::string& IconName() const { return def.iconName; }
  const std::string& SoundName() const { return def.soundName; }
  // Set by the content that loads the asset.
  void SetIconSprite(std::optional<engine::UiSprite> value) { icon = value; }
  void SetSound(const AudioSystems::Sound* value) { sound = value; }

  // The stored balance; 0 when none was ever stored. A balance stored as another number
  // type is read as its value, anything else as 0; both are reported as warnings.
  double Currency() const;
  // Stores value, or 0 for a value at or below 0.
  void SetCurrency(double value);

  // Sets the balance and tells OnVisibleCurrencyUpdate the requested change (amount minus
  // the old balance, before the clamp at 0). Returns the stored balance.
  double SetCurrency(double amount, bool isAnimated);
  // The same, telling OnCurrencyUpdateFlow instead; while no display has set it, the
  // change goes to OnVisibleCurrencyUpdate (counted) and onComplete is called at once.
  double SetCurrency(double amount, engine::Vector2 senderPos, std::function<void()> onComplete);
  double AddCurrency(double amount, bool isAnimated);
  double AddCurrency(double amount, engine::Vector2 senderPos, std::function<void()> onComplete);

  // Every field is optional. Throws std::runtime_error naming an unknown field or a value
  // of the wrong kind.
  static CurrencyData FromJson(const nlohmann::json& document);

 private:
  std::string SaveKey() const { return "Orvel.Currency." + def.key; }

  CurrencyDef def;
  std::optional<engine::UiSprite> icon;
  const AudioSystems::Sound* sound = nullptr;
};

}  // namespace OrvelGames::Systems::Currency
