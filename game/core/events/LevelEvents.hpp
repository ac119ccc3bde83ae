// Events sent by the level system around the loading of a level's content.
#pragma once

#include "game/core/CustomEvent.hpp"

namespace OrvelGames::Systems::Levels {
class ILevel;
}

namespace OrvelGames::Systems::Levels::Events {

using EventSystem::CustomEvent;

// Sent once the level's content exists.
class LevelLoadedEvent : public CustomEvent {
public:
    ILevel* LevelData = nullptr;
    void* Reference = nullptr;  // any object the sender wants to pass along; the game passes none

    static LevelLoadedEvent Create(ILevel* levelData, void* reference) {
        LevelLoadedEvent record;
        record.LevelData = levelData;
        record.Reference = reference;
        return record;
    }
};

// Sent before the game scene is reloaded for a level, the first one included.
class LevelUnloadedEvent : public CustomEvent {
public:
    static LevelUnloadedEvent Create() { return LevelUnloadedEvent(); }
};

}  // namespace OrvelGames::Systems::Levels::Events
