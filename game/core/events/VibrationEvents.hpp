// Sent when the player switches vibration on or off.
#pragma once

#include "game/core/CustomEvent.hpp"

namespace OrvelGames::Systems::Vibration {

class VibrationChangeEvent : public EventSystem::CustomEvent {
public:
    bool VibrationStatus = false;

    static VibrationChangeEvent Create(bool vibrationStatus) {
        VibrationChangeEvent record;
        record.VibrationStatus = vibrationStatus;
        return record;
    }
};

}  // namespace OrvelGames::Systems::Vibration
