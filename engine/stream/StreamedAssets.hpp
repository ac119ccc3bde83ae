// StreamedAssets: the kinds of asset the streaming library decodes from a catalogue's files
// — materials, sprite atlases and texts (JSON), textures (PNG, JPEG) and audio clips (WAV,
// Ogg Vorbis) — and object templates by name. Each kind names its catalogue type and decodes
// what was read; a malformed file fails its load with the file and the problem.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/stream/AssetCatalog.hpp"

namespace engine {

// A texture's named regions, in pixels from the image's top-left corner (as the file shows it).
struct SpriteAtlas {
  std::string name;
  std::string texture;  // the texture's file name, next to the atlas's file
  std::map<std::string, Rect, std::less<>> sprites;
  std::shared_ptr<const Texture2D> image;  // the texture, once a load has brought it in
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
  // {"name": "Icons", "texture": "icons.png", "sprites": {"coin": [0, 0, 64, 64]}}; the
  // texture is a bare file name, so an atlas reaches nothing outside its folder.
  static std::shared_ptr<SpriteAtlas> Decode(const std::string& bytes, const ResourceLocation& where);
};

template <>
struct StreamedAsset<TextAsset> {
  static constexpr std::string_view TYPE = "Text";
  static std::shared_ptr<TextAsset> Decode(const std::string& bytes, const ResourceLocation& where);
};

// A PNG or JPEG image, named after its key. Drawn, it is uploaded to the device once (the
// renderer's TextureRegistry keeps one device copy per texture, and the cache one texture per file).
template <>
struct StreamedAsset<Texture2D> {
  static constexpr std::string_view TYPE = "Texture";
  static std::shared_ptr<Texture2D> Decode(const std::string& bytes, const ResourceLocation& where);
};

// A WAV or Ogg Vorbis sound, named after its key.
template <>
struct StreamedAsset<const AudioClip> {
  static constexpr std::string_view TYPE = "AudioClip";
  static std::shared_ptr<const AudioClip> Decode(const std::string& bytes, const ResourceLocation& where);
};

// "template:NAME": the registered template of that name, held, not owned.
template <>
struct StreamedAsset<const Prefab> {
  static constexpr std::string_view TYPE = "Template";
};

}  // namespace engine
