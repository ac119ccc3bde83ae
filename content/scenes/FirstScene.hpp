// The first scene of the build: the Orvel registry and the systems, one object each. It is
// never unloaded, so the systems live for the whole run.
#pragma once

#include "engine/core/Scene.hpp"

namespace content {

void BuildFirstScene(engine::Scene scene);

}  // namespace content
