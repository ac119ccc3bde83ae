// The board's fill progress, sent after every vehicle stop.
#pragma once

#include "game/core/CustomEvent.hpp"

namespace OrvelGames::Levels::Events {

class ProgressChangedEvent : public Systems::EventSystem::CustomEvent {
public:
    float FillProgress = 0.0f;  // covered or blocked cells over all cells, 0 to 1

    static ProgressChangedEvent Create(float fillProgress) {
        ProgressChangedEvent record;
        record.FillProgress = fillProgress;
        return record;
    }
};

}  // namespace OrvelGames::Levels::Events
