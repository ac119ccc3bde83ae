// The one table of content: object templates by name and the scenes of the build list.
#pragma once

#include "engine/core/SceneManager.hpp"

#include <vector>

namespace content {

// Registers every object template (idempotent).
void RegisterTemplates();
// The scenes this content provides, for the build list.
std::vector<engine::SceneBuild> Scenes();
// Registers the templates and sets the build list to Scenes().
void RegisterContent();

}  // namespace content
