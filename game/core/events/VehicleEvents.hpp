// Events about a vehicle's moves: its first input, cells its head enters and leaves, its
// full entry into the grid, the end of a move, and hitting an obstacle.
#pragma once

#include "game/core/CustomEvent.hpp"

#include <memory>
#include <utility>

namespace OrvelGames::Vehicle {
// Records that report the stages of a vehicle's move to event handlers. They refer to vehicles,
// grid blocks and obstacles by raw pointer without owning them, so a handler that keeps a record
// must not outlive those objects; the coordinates of a stop are the exception and are shared.
// Forward declarations suffice, since nothing here looks inside these types.
class VehicleBase;
}
namespace OrvelGames::Grid {
class Coordinates;
class GridBlock;
}  // namespace OrvelGames::Grid
namespace OrvelGames::Obstacles {
class ObstacleBase;
}

namespace OrvelGames::Vehicle::Events {

using Systems::EventSystem::CustomEvent;

class VehicleReceivedFirstInput : public CustomEvent {
public:
    VehicleBase* Vehicle = nullptr;

    static VehicleReceivedFirstInput Create(VehicleBase* vehicle) {
        VehicleReceivedFirstInput record;
        record.Vehicle = vehicle;
        return record;
    }
};

class VehicleEnteredBlockEvent : public CustomEvent {
public:
    VehicleBase* Vehicle = nullptr;
    // The block concerned, null unless Create was given one; copies of the record point at the
    // same block.
    Grid::GridBlock* BlockData = nullptr;

    static VehicleEnteredBlockEvent Create(VehicleBase* vehicle, Grid::GridBlock* blockData) {
        VehicleEnteredBlockEvent record;
        record.Vehicle = vehicle;
        record.BlockData = blockData;
        return record;
    }
};

// Has the same fields as the entered record, but as a separate type the two cannot be passed for
// each other.
class VehicleExitedBlockEvent : public CustomEvent {
public:
    VehicleBase* Vehicle = nullptr;
    Grid::GridBlock* BlockData = nullptr;

    static VehicleExitedBlockEvent Create(VehicleBase* vehicle, Grid::GridBlock* blockData) {
        VehicleExitedBlockEvent record;
        record.Vehicle = vehicle;
        record.BlockData = blockData;
        return record;
    }
};

class VehicleEnteredPlaygroundEvent : public CustomEvent {
public:
    VehicleBase* Vehicle = nullptr;

    static VehicleEnteredPlaygroundEvent Create(VehicleBase* vehicle) {
        VehicleEnteredPlaygroundEvent record;
        record.Vehicle = vehicle;
        return record;
    }
};

// Coordinates is the sender's copy of the head cell (made with Clone), not a cell's own.
class VehicleStoppedMovingEvent : public CustomEvent {
public:
    VehicleBase* Vehicle = nullptr;
    // A shared_ptr may be declared, copied and destroyed with Coordinates still incomplete,
    // because its deleter is fixed where the pointer is first made. Every copy of the record
    // shares one object, so a change made through one is seen through the others.
    std::shared_ptr<Grid::Coordinates> Coordinates;

    static VehicleStoppedMovingEvent Create(VehicleBase* vehicle,
                                            std::shared_ptr<Grid::Coordinates> coordinates) {
        VehicleStoppedMovingEvent record;
        record.Vehicle = vehicle;
        // The by-value parameter already holds its own reference, and moving hands it over without
        // touching the count again.
        record.Coordinates = std::move(coordinates);
        return record;
    }
};

class VehicleCollidedWithObstacleEvent : public CustomEvent {
public:
    // Only the obstacle travels in this record; the vehicle that hit it does not.
    Obstacles::ObstacleBase* Obstacle = nullptr;

    static VehicleCollidedWithObstacleEvent Create(Obstacles::ObstacleBase* obstacle) {
        VehicleCollidedWithObstacleEvent record;
        record.Obstacle = obstacle;
        return record;
    }
};

}  // namespace OrvelGames::Vehicle::Events
