// EventExtensions: Send(record), the short form of EventManager::Send.
#pragma once

#include "game/core/EventManager.hpp"

namespace OrvelGames::EventExtensions {

// Sends customEvent as the type it has at the call site.
template <Systems::EventSystem::EventRecord T>
void Send(const T& customEvent) {
    Systems::EventSystem::EventManager::Send<T>(customEvent);
}

}  // namespace OrvelGames::EventExtensions
