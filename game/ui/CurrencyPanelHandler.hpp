// CurrencyPanelHandler: the on-screen counter of one currency, a label and an icon. It shows
// the stored balance when enabled, counts to a changed balance over COUNT_DURATION, plays the
// currency's sound, flies icons from a world point before counting a flow update, and
// answers the spend and price-check events for its currency.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/events/CurrencyEvents.hpp"
#include "game/persistence/CurrencyData.hpp"

namespace OrvelGames::Systems::AudioSystems {
class Sound;
}

namespace OrvelGames::UI::Currency {

class CurrencyPanelHandler : public engine::Component {
 public:
  static constexpr float COUNT_DURATION = 1.0f;  // seconds of game time a count takes

  // Set by the template.
  Systems::Currency::CurrencyData* currencyData = nullptr;
  engine::Ref<engine::Text> currencyText;
  engine::Ref<engine::Image> currencyImage;

  void OnEnable() override;
  void OnDisable() override;

  // Shows a number as the currency formats it.
  void OnCurrencyUpdate(double currency);
  // A balance change of `currency`: counted, or shown at once when instant or inactive.
  void OnVisibleCurrencyUpdate(double currency, bool isInstant);
  // Icons fly from the world point (from.x, from.y, 0) to the icon, then the change counts.
  void OnCurrencyUpdateFlow(double currency, engine::Vector2 from, std::function<void()> onComplete);
  void OnReach(std::optional<double> amount);
  void OnCurrencySpent(const Systems::Currency::Events::CurrencySpentEvent& e);
  void OnIsCurrencyEnoughEvent(const Systems::Currency::Events::IsCurrencyEnoughEvent& e);

  // The text a number is shown as: abbreviated, "N0" or "#" (then "0" for nothing), put
  // into specialFormat when that is not blank.
  static std::string Format(const Systems::Currency::CurrencyData& currency, double value);

  double ShownCurrency() const { return shownCurrency; }
  bool IsCounting() const { return currentRoutine.IsValid(); }

 private:
  // The flow slot's callback, which knows the display that set it.
  struct FlowForwarder {
    engine::Ref<CurrencyPanelHandler> handler;
    void operator()(double currency, engine::Vector2 from, std::function<void()> onComplete) const;
  };

  engine::Routine CountRoutine(double delta);
  // A running count jumps to its end value.
  void FinishCount();

  const Systems::AudioSystems::Sound* sound = nullptr;
  engine::RoutineHandle currentRoutine;
  double shownCurrency = 0.0;
  double animatingCurrency = 0.0;
  bool isInitialized = false;
  int updateCallback = 0;
};

}  // namespace OrvelGames::UI::Currency
