// Events sent when the game state machine enters or leaves a state; each carries the
// state asset that was entered.
#pragma once

#include "game/core/CustomEvent.hpp"

namespace OrvelGames::Systems::GameStates {
// Carries state objects to event handlers, with one record type per change of state. Each Create
// returns its record by value and does not send it. The states are only declared here, which is
// enough because the records just store and copy pointers; code that reads a state's members needs
// its definition.
class GameInitialState;
class GameReadyState;
class GamePlayingState;
class GamePausedState;
class GameWonState;
class GameFailedState;
}  // namespace OrvelGames::Systems::GameStates

namespace OrvelGames::Systems::GameStates::Events {

using EventSystem::CustomEvent;

class GameInitialEvent : public CustomEvent {
public:
    // The field has the same name as its type, so the type is written with GameStates:: in front;
    // inside this class the bare name means the field. The record does not own the state, and
    // copies of it point at the same object.
    GameStates::GameInitialState* GameInitialState = nullptr;

    static GameInitialEvent Create(GameStates::GameInitialState* gameInitialState) {
        GameInitialEvent record;
        record.GameInitialState = gameInitialState;
        return record;
    }
};

class GameReadyEvent : public CustomEvent {
public:
    GameStates::GameReadyState* GameReadyState = nullptr;

    static GameReadyEvent Create(GameStates::GameReadyState* gameReadyState) {
        GameReadyEvent record;
        record.GameReadyState = gameReadyState;
        return record;
    }
};

class GamePlayingEvent : public CustomEvent {
public:
    GameStates::GamePlayingState* GamePlayingState = nullptr;

    static GamePlayingEvent Create(GameStates::GamePlayingState* gamePlayingState) {
        GamePlayingEvent record;
        record.GamePlayingState = gamePlayingState;
        return record;
    }
};

// The one record here without a pointer: a handler learns what happened from the type alone.
class GamePlayingEndEvent : public CustomEvent {
public:
    static GamePlayingEndEvent Create() { return GamePlayingEndEvent(); }
};

class GamePausedEvent : public CustomEvent {
public:
    // Named differently from its type, so GamePausedState needs no qualifier in this class.
    GamePausedState* GameState = nullptr;

    static GamePausedEvent Create(GamePausedState* gameState) {
        GamePausedEvent record;
        record.GameState = gameState;
        return record;
    }
};

class GameWonEvent : public CustomEvent {
public:
    GameWonState* GameState = nullptr;

    static GameWonEvent Create(GameWonState* gameState) {
        GameWonEvent record;
        record.GameState = gameState;
        return record;
    }
};

class GameFailedEvent : public CustomEvent {
public:
    // The field name is shared with the paused and won records, but the pointer types differ, so
    // one record cannot be filled with another's state by mistake.
    GameFailedState* GameState = nullptr;

    static GameFailedEvent Create(GameFailedState* gameState) {
        GameFailedEvent record;
        record.GameState = gameState;
        return record;
    }
};

}  // namespace OrvelGames::Systems::GameStates::Events
