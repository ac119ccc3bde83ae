// CustomEvent: the base of every record sent over the event bus.
#pragma once

namespace OrvelGames::Systems::EventSystem {

// Records are plain values made by their static Create factory, sent once and dropped.
// The base has no state; its protected constructor and destructor keep it from being
// made or held on its own.
class CustomEvent {
protected:
    CustomEvent() = default;
    CustomEvent(const CustomEvent&) = default;
    CustomEvent(CustomEvent&&) = default;
    CustomEvent& operator=(const CustomEvent&) = default;
    CustomEvent& operator=(CustomEvent&&) = default;
    ~CustomEvent() = default;
};

}  // namespace OrvelGames::Systems::EventSystem
