// Moves the start-up loading bar to a given percentage.
#pragma once

#include "game/core/CustomEvent.hpp"

#include <cstdint>

namespace OrvelGames::UI::GameOpenLoadings {

class SetGameOpenLoadingPercentageEvent : public Systems::EventSystem::CustomEvent {
public:
    std::int32_t Percentage = 0;

    static SetGameOpenLoadingPercentageEvent Create(std::int32_t percentage) {
        SetGameOpenLoadingPercentageEvent record;
        record.Percentage = percentage;
        return record;
    }
};

}  // namespace OrvelGames::UI::GameOpenLoadings
