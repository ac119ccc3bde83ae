// BoardGeometry: the sizes of the colliders that cells, obstacles and vehicles are built
// with, and the layer the pick ray looks at. Cells are one world unit apart; a vehicle
// block is one unit long.
//
// Why these sizes. A vehicle block is a trigger ball of radius BLOCK_HALF = 0.42: along a
// lane it reaches as far as a box of side 0.84, and turning never takes it further, so a
// barricade stops exactly what crosses its edge. The cell's trigger is a sphere of
// CELL_TRIGGER_RADIUS at its centre, so a head touches it (the head "enters" the cell) exactly when the head's centre is within
// BLOCK_HALF + CELL_TRIGGER_RADIUS = 0.5 of the cell's centre: when it has passed the cell's
// edge. Two blocks, or a block and a big obstacle (half side OBSTACLE_HALF = BLOCK_HALF),
// touch when their centres are 0.84 apart along the lane: a head driving at a parked vehicle
// or an obstacle touches it while its centre is still 0.16 inside the cell before, so it
// snaps back onto that cell. Side by side, or nose to tail in their cells, parts stay
// 1 - 0.84 = 0.16 apart and never touch.
// A barricade is a wall 2 * BARRICADE_HALF_THICKNESS = 0.04 thick centred on its cell's
// edge. A head driving at it touches it 0.06 past the centre of the cell on the near side,
// and a vehicle resting in either neighbouring cell keeps 0.06 from it.
// Every resting gap (0.16 and 0.06) is wider than the 0.04 reach of a hit shake, so a
// shaking obstacle or vehicle never touches a neighbour at rest. The probe sphere of a cell
// (radius 0.5) reaches 0.5 from the centre, short of a neighbour's block at 0.58.
#pragma once

namespace content::geometry {

inline constexpr float BLOCK_HALF = 0.42f;              // radius of a vehicle block's ball
inline constexpr float BLOCK_HEIGHT = 0.8f;             // height of a vehicle block's box
inline constexpr float BLOCK_BOTTOM = 0.1f;             // its bottom above the ground
inline constexpr float CELL_TRIGGER_HALF = 0.08f;       // cube at each cell's centre
inline constexpr float CELL_TRIGGER_HEIGHT = 0.5f;      // height of that cube's centre
inline constexpr float OBSTACLE_HALF = 0.42f;           // half side of a big obstacle (x, z)
inline constexpr float OBSTACLE_HEIGHT = 0.9f;
inline constexpr float BARRICADE_HALF_THICKNESS = 0.02f;
inline constexpr float BARRICADE_HALF_LENGTH = 0.45f;   // along the edge it stands on
inline constexpr float BARRICADE_HEIGHT = 0.6f;

// The pick boxes of a vehicle follow its body as drawn: the lower body between the ends of
// the first and the last block, and the cabin above it. A taller box would stand over the
// rear of the vehicle in front, which the camera sees past the lower hood.
inline constexpr float PICK_BODY_END = 0.43f;      // from the centre of an end block to the bumper
inline constexpr float PICK_BODY_TOP = 0.40f;      // top of the lower body
inline constexpr float PICK_CABIN_FRONT = 0.2f;    // cabin start ahead of the head block's centre
inline constexpr float PICK_CABIN_BACK = 0.3f;     // cabin end behind the last block's centre
inline constexpr float PICK_CABIN_TOP = 0.66f;     // top of the roof
// Where a finger aims to pick a vehicle: the roof over the head block, which no other
// vehicle's pick box can hide.
inline constexpr float PICK_AIM_HEIGHT = PICK_CABIN_TOP - 0.01f;

// Layer of the vehicles' click colliders, the only layer the pick ray sees.
inline constexpr int VEHICLE_LAYER = 8;
inline constexpr int VEHICLE_LAYER_MASK = 1 << VEHICLE_LAYER;

}  // namespace content::geometry
