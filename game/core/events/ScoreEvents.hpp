// Events of the score system: a score added, a new best, a reset.
#pragma once

#include "game/core/CustomEvent.hpp"

namespace OrvelGames::Systems::Scores {
class Scores;
}

namespace OrvelGames::Systems::Scores::Events {

using EventSystem::CustomEvent;

class ScoreAddedEvent : public CustomEvent {
public:
    const Systems::Scores::Scores* Scores = nullptr;

    static ScoreAddedEvent Create(const Systems::Scores::Scores* scores) {
        ScoreAddedEvent record;
        record.Scores = scores;
        return record;
    }
};

class ScoreNewBestEvent : public CustomEvent {
public:
    const Systems::Scores::Scores* Scores = nullptr;

    static ScoreNewBestEvent Create(const Systems::Scores::Scores* scores) {
        ScoreNewBestEvent record;
        record.Scores = scores;
        return record;
    }
};

class ScoreResetEvent : public CustomEvent {
public:
    static ScoreResetEvent Create() { return ScoreResetEvent(); }
};

}  // namespace OrvelGames::Systems::Scores::Events
