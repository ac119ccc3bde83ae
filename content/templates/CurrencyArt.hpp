// CurrencyArt: the pictures of the currency display, painted by code: the coin icon and the
// pill the counter sits on.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/ui/UiSprite.hpp"

namespace content::templates {

// A gold coin with a raised rim, an embossed star and a shine.
engine::UiSprite CoinIconSprite();
// Its picture itself (128 pixels square), for art that is baked into files.
std::shared_ptr<const engine::Texture2D> CoinIconTexture();
// A white rounded pill with a soft lower edge, tinted by the image that shows it.
engine::UiSprite PillSprite();
// The icon a currency asset names ("Coin"); none for another name.
std::optional<engine::UiSprite> CurrencyIconNamed(std::string_view name);

}  // namespace content::templates
