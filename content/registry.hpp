// The one table of content: object templates by name, the scenes of the build list and the
// data assets, registered explicitly at start.
#pragma once

#include "engine/core/SceneManager.hpp"

#include <string_view>
#include <vector>

namespace content {

inline constexpr std::string_view kFirstScene = "Scenes/First.scene";
// The first scene's systems without the levels, for a scene shown on its own.
inline constexpr std::string_view kShowcaseScene = "Scenes/Showcase.scene";

// Registers every object template (idempotent).
void RegisterTemplates();
// The scenes this content provides, the first scene first.
std::vector<engine::SceneBuild> Scenes();
// Registers the templates and the data assets, reads the streaming catalogue
// (content/assets/Catalog.json) and sets the build list to Scenes().
void RegisterAll();
// Starts synthesising the game's sound clips on a thread of their own, so that a program
// can do other work (open its window) meanwhile; RegisterAll takes them, waiting for them
// if they are not ready yet. Without it RegisterAll synthesises them itself.
void StartClipSynthesis();

}  // namespace content
