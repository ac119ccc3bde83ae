// IconAtlasArt: the picture behind the "Icons" sprite atlas, painted from the game's own art —
// the currency coin, the gold star of the won screen and the tutorial hand — each scaled into
// the atlas's rectangle of the same name. scripts/make-icon-atlas.sh writes it to the file the
// atlas names.
#pragma once

#include <memory>

#include "engine/render/Texture2D.hpp"
#include "engine/stream/StreamedAssets.hpp"

namespace content::templates {

// Just large enough for every rectangle. Throws std::invalid_argument for a sprite name that
// has no art ("coin", "star" and "hand" have).
std::shared_ptr<engine::Texture2D> PaintIconAtlas(const engine::SpriteAtlas& atlas);

}  // namespace content::templates
