// Builders of the object templates: a board cell, block vehicles of 1 to 4 blocks, a queue
// spawner with its barrier and the rigged vehicle.
// content/registry.cpp registers them by name.
#pragma once

#include "engine/core/GameObject.hpp"

namespace content::templates {

void BuildBlock(engine::GameObject& root);
void BuildVehicle(engine::GameObject& root, int length);
void BuildVehicleSpawner(engine::GameObject& root);
void BuildRiggedVehicle(engine::GameObject& root);

}  // namespace content::templates
