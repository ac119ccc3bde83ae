// Asks for the in-app rating request.
#pragma once

#include "game/core/CustomEvent.hpp"

namespace OrvelGames::RateUs {

class RequestRateUsEvent : public Systems::EventSystem::CustomEvent {
public:
    static RequestRateUsEvent Create() { return RequestRateUsEvent(); }
};

}  // namespace OrvelGames::RateUs
