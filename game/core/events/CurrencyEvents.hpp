// Currency requests for the currency display: an amount spent, and a price check that
// answers through one of two continuations.
#pragma once

#include "game/core/CustomEvent.hpp"

#include <functional>
#include <utility>

namespace OrvelGames::Systems::Currency::Events {

using EventSystem::CustomEvent;

class CurrencySpentEvent : public CustomEvent {
public:
    float Amount = 0.0f;

    static CurrencySpentEvent Create(float amount) {
        CurrencySpentEvent record;
        record.Amount = amount;
        return record;
    }
};

class IsCurrencyEnoughEvent : public CustomEvent {
public:
    float Price = 0.0f;
    std::function<void()> HaveEnoughCallback;
    std::function<void()> NotHaveEnoughCallback;

    static IsCurrencyEnoughEvent Create(float price, std::function<void()> haveEnoughCallback,
                                        std::function<void()> notHaveEnoughCallback) {
        IsCurrencyEnoughEvent record;
        record.Price = price;
        record.HaveEnoughCallback = std::move(haveEnoughCallback);
        record.NotHaveEnoughCallback = std::move(notHaveEnoughCallback);
        return record;
    }
};

}  // namespace OrvelGames::Systems::Currency::Events
