// StreamedAssets: the kinds of asset the streaming library decodes from a catalogue's files
// — materials, sprite atlases and texts (JSON) — and object templates by name. Each kind
// names its catalogue type and decodes what was read; a malformed file fails its load.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Prefab.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Material.hpp"
#include "engine/stream/AssetCatalog.hpp"

namespace engine {

// A texture's named regions, in pixels.
struct SpriteAtlas {
  std::string name;
  std::string texture;  // the texture's file, next to the atlas's
  std::map<std::string, Rect, std::less<>> sprites;
};

struct TextAsset {
  std::string text;
};

template <class T>
struct StreamedAsset;

template <>
struct StreamedAsset<Material> {
  static constexpr std::string_view TYPE = "Material";
  // {"name": "BodyRed", "color": "#FF5D5D", "emission": "#000000"}
  static std::shared_ptr<Material> Decode(const std::string& bytes, const ResourceLocation& where);
};

template <>
struct StreamedAsset<SpriteAtlas> {
  static constexpr std::string_view TYPE = "SpriteAtlas";
  // {"name": "Icons", "texture": "icons.png", "sprites": {"coin": [0, 0, 64, 64]}}
  static std::shared_ptr<SpriteAtlas> Decode(const std::string& bytes, const ResourceLocation& where);
};

template <>
struct StreamedAsset<TextAsset> {
  static constexpr std::string_view TYPE = "Text";
  static std::shared_ptr<TextAsset> Decode(const std::string& bytes, const ResourceLocation& where);
};

// "template:NAME": the registered template of that name, held, not owned.
template <>
struct StreamedAsset<const Prefab> {
  static constexpr std::string_view TYPE = "Template";
};

}  // namespace engine
