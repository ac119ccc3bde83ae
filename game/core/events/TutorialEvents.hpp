// Sent by a hand tutorial once it has finished appearing.
#pragma once

#include "game/core/CustomEvent.hpp"

namespace OrvelGames::Systems::Tutorial {

class TutorialAppearingCompletedEvent : public EventSystem::CustomEvent {
public:
    static TutorialAppearingCompletedEvent Create() { return TutorialAppearingCompletedEvent(); }
};

}  // namespace OrvelGames::Systems::Tutorial
