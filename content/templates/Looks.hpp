// Looks: the meshes and materials the templates and the level dressing share, built once on
// first use, and the palette they are coloured from. Meshes are combined from simple shapes,
// one sub-mesh per material slot, so a whole board draws in a few instanced batches.
//
// Every mesh stands on the ground (y = 0) of its cell or part, centred on its origin; a
// vehicle block faces +z.
#pragma once

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/QualitySettings.hpp"

#include <memory>
#include <vector>

namespace content::looks {

using MeshPtr = std::shared_ptr<const engine::Mesh>;
using MaterialPtr = std::shared_ptr<engine::Material>;
using Materials = std::vector<MaterialPtr>;

// Colours of the ground around the lot; also the cameras' clear colour, so the ground
// fades into the sky without a horizon line.
engine::Color GroundColor();

// The mesh detail of the quality level in use (Full without a render system). Meshes are
// built at the detail in use when a level is built: a change of quality reaches the next.
engine::MeshDetail CurrentMeshDetail();

// A cell's road: an asphalt tile (slot 0) with painted corner marks (slot 1). Drawn with
// the asphalt alone, the tile is a plain lane piece.
MeshPtr RoadMesh(engine::MeshDetail detail = CurrentMeshDetail());
const Materials& RoadMaterials();
const Materials& LaneMaterials();

// A planter with a round bush: slots planter, bush.
MeshPtr ObstacleMesh();
const Materials& ObstacleMaterials();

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

// A block vehicle's body, `length` blocks (1 to MAX_VEHICLE_LENGTH) long, the head block's
// centre at the origin and the body along -z, in parts of one material each. The shell
// (paint and glass) runs the body's length and is cut along z every third of a unit, so that a
// VehicleRenderer can bend it; the other parts are rigid pieces (wheels with the bumpers,
// lights) that ride the bending body at their places. The paint and trim cast shadows.
inline constexpr int MAX_VEHICLE_LENGTH = 4;
enum class VehiclePart { Paint, Glass, FrontTrim, Headlights, RearTrim, Taillights, Axle };
bool Bends(VehiclePart part);
// The shell's mesh for that length, or a piece's (the same for every length) round its
// origin on the body's centre line.
MeshPtr VehiclePartMesh(VehiclePart part, int length, engine::MeshDetail detail = CurrentMeshDetail());
// Where along z the part sits, once per copy: 0 for the shell; none for an axle that a
// vehicle of this length does not have.
std::vector<float> VehiclePartPlaces(VehiclePart part, int length);
// The paint's is the placeholder body colour: the vehicle picks one of the palette.
MaterialPtr VehiclePartMaterial(VehiclePart part);
// Body colours of the vehicles.
const Materials& VehiclePalette();
// The colour-blind mode's roof symbol of body colour `colorIndex` (of VehiclePalette), standing
// on the roof at z = 0: a light badge (slot 0) with a dark symbol (slot 1) - circle, square,
// triangle, plus, diamond, two bars, cross, three dots - one per colour.
MeshPtr RoofSymbolMesh(std::size_t colorIndex);
// Where along z, in block `blockIndex`'s own frame, the middle of its part of the roof of a
// vehicle `length` blocks long lies: the place of that block's symbol.
float RoofSymbolPlace(int blockIndex, int length);
const Materials& RoofSymbolMaterials();

}  // namespace content::looks
