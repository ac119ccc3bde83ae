// Looks: the meshes and materials the templates share (built once, on first use).
#pragma once

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

#include <memory>
#include <vector>

namespace content::looks {

std::shared_ptr<const engine::Mesh> RoadMesh();
std::shared_ptr<const engine::Mesh> ObstacleMesh();
std::shared_ptr<const engine::Mesh> BarricadeMesh(bool alongX);
std::shared_ptr<const engine::Mesh> VehicleBlockMesh();
std::shared_ptr<const engine::Mesh> BarMesh();

std::shared_ptr<engine::Material> RoadMaterial();
std::shared_ptr<engine::Material> ObstacleMaterial();
std::shared_ptr<engine::Material> BarricadeMaterial();
std::shared_ptr<engine::Material> BarMaterial();
std::shared_ptr<engine::Material> TrimMaterial();
// Body colours of the vehicles.
const std::vector<std::shared_ptr<engine::Material>>& VehiclePalette();

}  // namespace content::looks
