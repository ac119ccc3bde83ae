// The currency counter: formatting, counting, flights and the currency events.
#include "game/ui/CurrencyPanelHandler.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/audio/SoundSystem.hpp"
#include "game/core/EventManager.hpp"
#include "game/ui/CurrencyParticleFlow.hpp"
#include "game/util/ExtentionHelpers.hpp"
#include "game/util/NumberFormat.hpp"
#include "game/util/StringHelpers.hpp"

namespace OrvelGames::UI::Currency {

using Systems::EventSystem::EventManager;
using Systems::Currency::Events::CurrencySpentEvent;
using Systems::Currency::Events::IsCurrencyEnoughEvent;
using Utility::Extentions::IsBlank;

namespace {

// The flight of a flow update.
constexpr float FLOW_TIME = 0.7f;           // seconds
constexpr float FLOW_START_SCALE = 1.2f;
constexpr float FLOW_RANDOMIZE = 0.05f;     // of the canvas's plane distance
constexpr int FLOW_COUNT = 10;              // icons

// Replaces each "{0}" and copies everything else: "x{0}" with "25" gives "x25". Inserted text is
// not scanned again, so a value containing the placeholder cannot expand endlessly.
std::string ReplacePlaceholder(const std::string& format, const std::string& value) {
  std::string result;
  for (std::size_t i = 0; i < format.size();) {
    if (format.compare(i, 3, "{0}") == 0) {
      result += value;
      i += 3;
    } else {
      result += format[i++];
    }
  }
  return result;
}

}  // namespace

// Abbreviation wins over grouping when both are set. The special format is applied last, around
// the finished number.
std::string CurrencyPanelHandler::Format(const Systems::Currency::CurrencyData& currency, double value) {
  std::string text;
  if (currency.WillAbbrivate()) {
    text = Utility::Extentions::ExtentionHelpers::AbbrivateNum(value);
  } else if (currency.WillFormat()) {
    text = Utility::Extentions::FormatGrouped(value, 0);
  } else {
    text = Utility::Extentions::FormatFixed(value, 0);
    // A plain zero is blanked here and becomes "0" again in the blank check below, which also
    // covers an empty result from the other branches.
    if (text == "0") text.clear();
  }
  if (IsBlank(text)) {
    text = "0";
  }
  if (!IsBlank(currency.SpecialFormat())) {
    text = ReplacePlaceholder(currency.SpecialFormat(), text);
  }
  return text;
}

// Without a currency nothing is connected, and OnDisable makes the same test before it
// disconnects.
void CurrencyPanelHandler::OnEnable() {
  if (currencyData == nullptr) {
    engine::Log::Warning("Currency panel '{}' has no currency", name());
    return;
  }
  isInitialized = true;
  // Starts from the real balance; after this the shown value moves only by the amounts that arrive
  // as updates.
  shownCurrency = currencyData->Currency();
  OnCurrencyUpdate(shownCurrency);
  // The reference guards against a call after the panel is destroyed. The returned handle is what
  // OnDisable needs to remove the callback.
  updateCallback = currencyData->OnVisibleCurrencyUpdate.Add(
      [self = engine::Ref<CurrencyPanelHandler>(this)](double currency, bool isInstant) {
        if (self) self->OnVisibleCurrencyUpdate(currency, isInstant);
      });
  if (currencyData->IconSprite() && currencyImage) {
    currencyImage->SetSprite(currencyData->IconSprite());
  }
  if (currencyData->WillTrackFlow()) {
    // There is one flow slot per currency, so the panel enabled last receives the flights. A named
    // type is stored instead of a lambda so that OnDisable can recognise its own entry through
    // target().
    currencyData->OnCurrencyUpdateFlow = FlowForwarder{this};
  }
  if (currencyData->Sound() != nullptr) {
    sound = currencyData->Sound();
  }
  EventManager::RegisterHandler<&CurrencyPanelHandler::OnCurrencySpent>(this);
  EventManager::RegisterHandler<&CurrencyPanelHandler::OnIsCurrencyEnoughEvent>(this);
}

void CurrencyPanelHandler::OnDisable() {
  if (currencyData == nullptr) {
    return;
  }
  currencyData->OnVisibleCurrencyUpdate.Remove(updateCallback);
  // Only this display's own flow callback: a display enabled after it keeps its own.
  if (currencyData->WillTrackFlow()) {
    const auto* forwarder = currencyData->OnCurrencyUpdateFlow.target<FlowForwarder>();
    if (forwarder != nullptr && forwarder->handler.Get() == this) {
      currencyData->OnCurrencyUpdateFlow = nullptr;
    }
  }
  // Books the rest of a running count before the panel goes inactive.
  FinishCount();
  EventManager::UnregisterHandler<&CurrencyPanelHandler::OnCurrencySpent>(this);
  EventManager::UnregisterHandler<&CurrencyPanelHandler::OnIsCurrencyEnoughEvent>(this);
}

void CurrencyPanelHandler::OnCurrencyUpdate(double currency) {
  if (currencyText && currencyData != nullptr) {
    currencyText->SetText(Format(*currencyData, currency));
  }
}

// Ends a running count as if it had completed. The shown value does not move during a count, so
// the whole amount is added: at 100 with +50 under way it becomes 150, whatever number the text
// had reached. The text itself is not refreshed here.
void CurrencyPanelHandler::FinishCount() {
  if (currentRoutine.IsValid()) {
    StopRoutine(currentRoutine);
    currentRoutine = {};
    shownCurrency += animatingCurrency;
    animatingCurrency = 0.0;
  }
}

// The currency argument is a change, not a total. FinishCount has to run before animatingCurrency
// is overwritten, or the pending amount would be lost: at 100 with +50 still counting, a new +20
// counts from 150 to 170.
void CurrencyPanelHandler::OnVisibleCurrencyUpdate(double currency, bool isInstant) {
  const bool isActive = gameObject().activeInHierarchy();
  FinishCount();
  if (sound != nullptr) {
    Systems::Orvel::GetSystem<Systems::AudioSystems::SoundSystem::SoundSystem>()->PlayUI(sound);
  }
  animatingCurrency = currency;
  if (isActive && isActiveAndEnabled() && !isInstant) {
    currentRoutine = StartRoutine(CountRoutine(currency));
  } else {
    // Inactive panels and instant updates skip the count and take the new value at once.
    OnCurrencyUpdate(shownCurrency + currency);
    shownCurrency += currency;
    animatingCurrency = 0.0;
  }
}

engine::Routine CurrencyPanelHandler::CountRoutine(double delta) {
  const double from = shownCurrency;
  const double to = shownCurrency + delta;
  float timer = 0.0f;
  while (timer < COUNT_DURATION) {
    timer += engine::Time::deltaTime();
    // The clamp keeps a last long frame from overshooting the target. Halfway from 100 to 150 the
    // text shows 125.
    OnCurrencyUpdate(from + (to - from) * std::clamp(timer / COUNT_DURATION, 0.0f, 1.0f));
    co_await engine::NextFrame{};
  }
  // Only now is the amount booked. Clearing the handle and the amount afterwards keeps FinishCount
  // from adding it a second time.
  shownCurrency += animatingCurrency;
  OnCurrencyUpdate(shownCurrency);
  currentRoutine = {};
  animatingCurrency = 0.0;
}

void CurrencyPanelHandler::OnCurrencyUpdateFlow(double currency, engine::Vector2 from,
                                                std::function<void()> onComplete) {
  // With no icon to fly to, the amount arrives at once, in the same order as after a flight: the
  // caller's callback first, then the counter.
  if (!currencyImage) {
    if (onComplete) onComplete();
    OnReach(currency);
    return;
  }
  auto* target = currencyImage->gameObject().GetComponent<engine::RectTransform>();
  CurrencyParticleFlow flow(FLOW_TIME, FLOW_START_SCALE, FLOW_RANDOMIZE, FLOW_COUNT, currency);
  flow.MoveFromTo(currencyData->IconSprite(), engine::Vector3(from.x, from.y, 0.0f), *target, transform(),
                  [self = engine::Ref<CurrencyPanelHandler>(this),
                   done = std::move(onComplete)](std::optional<double> amount) {
                    // The caller's callback runs even if the panel has been destroyed during the
                    // flight.
                    if (done) done();
                    if (self) self->OnReach(amount);
                  });
}

// Raises the currency's own update event instead of counting directly, so other displays
// subscribed to the same currency move too. An arrival without an amount changes nothing.
void CurrencyPanelHandler::OnReach(std::optional<double> amount) {
  if (amount.has_value() && currencyData != nullptr) {
    currencyData->OnVisibleCurrencyUpdate(*amount, false);
  }
}

void CurrencyPanelHandler::OnCurrencySpent(const CurrencySpentEvent& e) {
  // The currency is not null-checked because OnEnable registers this handler only when there is
  // one.
  currencyData->SetCurrency(currencyData->Currency() - e.Amount, false);
}

void CurrencyPanelHandler::OnIsCurrencyEnoughEvent(const IsCurrencyEnoughEvent& e) {
  // A balance equal to the price is enough: 100 pays for 100.
  const auto& callback = currencyData->Currency() >= e.Price ? e.HaveEnoughCallback : e.NotHaveEnoughCallback;
  if (callback) {
    callback();
  }
}

void CurrencyPanelHandler::FlowForwarder::operator()(double currency, engine::Vector2 from,
                                                     std::function<void()> onComplete) const {
  if (CurrencyPanelHandler* panel = handler.Get()) {
    panel->OnCurrencyUpdateFlow(currency, from, std::move(onComplete));
  } else if (onComplete) {
    // The panel is gone, so there is no flight, but the caller still gets its completion.
    onComplete();
  }
}

}  // namespace OrvelGames::UI::Currency
