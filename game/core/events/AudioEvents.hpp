// Sent when the player switches sound effects or music on or off.
#pragma once

#include "game/core/CustomEvent.hpp"

namespace OrvelGames::Systems::AudioSystems::SoundSystem::Events {

// Two records, one for sound effects and one for music, that carry the new on/off state by value.
// Create fills a default-constructed record and returns it; sending it is left to the caller.
class SoundStatusChangedEvent : public EventSystem::CustomEvent {
public:
    bool SoundStatus = false;

    static SoundStatusChangedEvent Create(bool soundStatus) {
        SoundStatusChangedEvent record;
        record.SoundStatus = soundStatus;
        return record;
    }
};

}  // namespace OrvelGames::Systems::AudioSystems::SoundSystem::Events

namespace OrvelGames::Systems::AudioSystems::MusicSystem::Events {

// A type of its own, so the music switch stays distinct from the sound switch although both carry
// a single bool.
class MusicStatusChangedEvent : public EventSystem::CustomEvent {
public:
    bool MusicStatus = false;

    static MusicStatusChangedEvent Create(bool musicStatus) {
        MusicStatusChangedEvent record;
        record.MusicStatus = musicStatus;
        return record;
    }
};

}  // namespace OrvelGames::Systems::AudioSystems::MusicSystem::Events
