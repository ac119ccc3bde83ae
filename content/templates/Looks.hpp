// Looks: the meshes and materials the templates and the level dressing share, built once on
// first use, and the palette they are coloured from. Meshes are combined from simple shapes,
// one sub-mesh per material slot, so a whole board draws in a few instanced batches.
//
// Every mesh stands on the ground (y = 0) of its cell or part, centred on its origin; a
// vehicle block faces +z.
#pragma once

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

#include <memory>
#include <vector>

namespace content::looks {

using MeshPtr = std::shared_ptr<const engine::Mesh>;
using MaterialPtr = std::shared_ptr<engine::Material>;
using Materials = std::vector<MaterialPtr>;

// Colours of the ground around the lot; also the cameras' clear colour, so the ground
// fades into the sky without a horizon line.
engine::Color GroundColor();

// A cell's road: an asphalt tile (slot 0) with painted corner marks (slot 1). Drawn with
// the asphalt alone, the tile is a plain lane piece.
MeshPtr RoadMesh();
const Materials& RoadMaterials();
const Materials& LaneMaterials();

// A planter with a round bush: slots planter, bush.
MeshPtr ObstacleMesh();
const Materials& ObstacleMaterials();

// The hand that shows a hint's swipe: a white glove with a blue cuff, standing on the tip of
// its index finger at the origin, facing +z: slots glove, cuff.
MeshPtr HintHandMesh();
const Materials& HintHandMaterials();

// A striped barrier panel on two legs, along x: slots white stripes, red stripes and legs.
MeshPtr BarricadeMesh();
const Materials& BarricadeMaterials();

// The entrance barrier: the post at the bar's pivot, and the striped bar, centred, along x.
MeshPtr BarrierPostMesh();
const Materials& BarrierPostMaterials();
MeshPtr BarMesh();
const Materials& BarMaterials();

// The concrete slab under a board of this many cells, with a kerb around it.
MeshPtr LotMesh(int width, int height);
const Materials& LotMaterials();
MeshPtr GroundMesh();
const Materials& GroundMaterials();

// Where a block sits in its vehicle: alone, or the front, a middle or the rear block of a
// longer one. Together the blocks of a vehicle make one car, van or bus.
enum class BlockRole { Single, Front, Middle, Rear };
BlockRole RoleOf(int blockIndex, int length);
// The painted body and the dark parts (wheels, bumpers, grille): slots body, trim. These
// cast the vehicle's shadow.
MeshPtr VehicleBodyMesh(BlockRole role);
// The placeholder body colour (the vehicle picks one of the palette) and the trim.
Materials VehicleBodyMaterials();
// Windows and lights, drawn without shadows: slot glass, then the lights the block has.
MeshPtr VehicleDetailMesh(BlockRole role);
Materials VehicleDetailMaterials(BlockRole role);
// Body colours of the vehicles.
const Materials& VehiclePalette();
// The colour-blind mode's roof symbol of body colour `colorIndex` (of VehiclePalette), on the
// roof of a block of that role: a light badge (slot 0) with a dark symbol (slot 1) - circle,
// square, triangle, plus, diamond, two bars, cross, three dots - one per colour.
MeshPtr RoofSymbolMesh(std::size_t colorIndex, BlockRole role);
const Materials& RoofSymbolMaterials();

}  // namespace content::looks
