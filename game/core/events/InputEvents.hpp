// Touch input events: the first touch of a level, a lifted finger, and a swipe on a vehicle.
#pragma once

#include "game/core/CustomEvent.hpp"

#include <memory>
#include <utility>

namespace OrvelGames::Input {
class VehicleInput;
}
namespace OrvelGames::Vehicle {
class VehicleBase;
}

namespace OrvelGames::Systems::Input {

// Sent at the first input after each level load.
class FirstInputEvent : public EventSystem::CustomEvent {
public:
    static FirstInputEvent Create() { return FirstInputEvent(); }
};

}  // namespace OrvelGames::Systems::Input

namespace OrvelGames::Input::Events {

using Systems::EventSystem::CustomEvent;

class FingerTappedUpEvent : public CustomEvent {
public:
    static FingerTappedUpEvent Create() { return FingerTappedUpEvent(); }
};

// A swipe in one of four directions with the vehicle under the finger, possibly none.
// Copies of this record wait in the move resolver's queue while another vehicle moves, so
// the input is shared rather than pointed at.
class VehicleReceivedInputEvent : public CustomEvent {
public:
    OrvelGames::Vehicle::VehicleBase* Vehicle = nullptr;
    std::shared_ptr<VehicleInput> Input;

    static VehicleReceivedInputEvent Create(OrvelGames::Vehicle::VehicleBase* vehicle,
                                            std::shared_ptr<VehicleInput> input) {
        VehicleReceivedInputEvent record;
        record.Vehicle = vehicle;
        record.Input = std::move(input);
        return record;
    }
};

}  // namespace OrvelGames::Input::Events
