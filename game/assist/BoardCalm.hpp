// BoardCalm: whether the board in the scene is at rest: no vehicle moves, shakes from a hit
// or has a swipe waiting. Only a calm board is read for hints, the stuck verdict or undo.
#pragma once

namespace OrvelGames::Assist {

bool BoardBusy();
// True once the queues have built their (block) vehicles.
bool BoardHasVehicles();

}  // namespace OrvelGames::Assist
