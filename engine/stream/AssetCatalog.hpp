// AssetCatalog: the assets and scenes that can be streamed, by key and by location, read from
// a JSON catalogue:
//
//   { "assets": [ { "key": "BodyRed", "location": "materials/BodyRed.json",
//                   "type": "Material", "labels": ["vehicle", "body"] } ],
//     "scenes": [ { "key": "Rigged", "location": "Scenes/Rigged.scene" } ] }
//
// An asset's location is a file under the catalogue's folder, or "template:NAME" for an
// object template. Keys find an asset by its key or any of its labels.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A catalogue that cannot be read, with the file and the problem in what().
class CatalogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ResourceLocation {
  std::string key;
  std::string location;  // internal id: a path under the catalogue's folder, a template or a scene
  std::string type;      // "Material", "SpriteAtlas", "Text", "Texture", "AudioClip", "Template" or "Scene"
  std::vector<std::string> labels;
  bool operator==(const ResourceLocation&) const = default;
};

// How the matches of several keys combine.
enum class MergeMode { None, UseFirst, Union, Intersection };

class AssetCatalog {
 public:
  static AssetCatalog Parse(std::string_view json, const std::string& name, std::filesystem::path folder = {});
  static AssetCatalog Read(const std::filesystem::path& path);

  // The locations that `keys` name, merged by `mode` (None and UseFirst take the first key
  // that matches anything), of `type` when it is not empty, in catalogue order.
  std::vector<ResourceLocation> Locate(const std::vector<std::string>& keys, MergeMode mode,
                                       std::string_view type = {}) const;
  std::optional<ResourceLocation> FindScene(std::string_view key) const;
  // The file an asset's location names, or empty for a template.
  std::filesystem::path FileOf(const ResourceLocation& location) const;
  const std::vector<ResourceLocation>& assets() const { return assetList; }

 private:
  std::vector<ResourceLocation> assetList;
  std::vector<ResourceLocation> sceneList;
  std::filesystem::path root;
};

}  // namespace engine
