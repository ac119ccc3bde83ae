// Events of the score system: a score added, a new best, a reset. The scores travel as a
// copy, so a handler may keep the record after the send returns.
#pragma once

#include "game/core/CustomEvent.hpp"
#include "game/persistence/Scores.hpp"

namespace OrvelGames::Systems::Scores::Events {

using EventSystem::CustomEvent;

class ScoreAddedEvent : public CustomEvent {
public:
    Systems::Scores::Scores Scores{0.0, 0.0, 0.0, 0.0};

    static ScoreAddedEvent Create(const Systems::Scores::Scores& scores) {
        ScoreAddedEvent record;
        record.Scores = scores;
        return record;
    }
};

class ScoreNewBestEvent : public CustomEvent {
public:
    Systems::Scores::Scores Scores{0.0, 0.0, 0.0, 0.0};

    static ScoreNewBestEvent Create(const Systems::Scores::Scores& scores) {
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
