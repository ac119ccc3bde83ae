// Asset catalogue: parsing with errors naming the file and the entry, and key look-ups.
#include "engine/stream/AssetCatalog.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Turns JSON catalogue text into two lists of entries, assets and scenes, and answers look-ups on
// them by linear scan. Read loads a file and hands its text to Parse, which passes each array
// element through ParseEntry and throws CatalogError at the first problem, so no partly filled
// catalogue is returned. Look-ups return copies: Locate searches only the assets, by key or label,
// and FindScene only the scenes, by key. FileOf then joins an entry's location to the folder kept
// from parsing.
bool Matches(const ResourceLocation& entry, const std::string& key) {
  return entry.key == key || std::find(entry.labels.begin(), entry.labels.end(), key) != entry.labels.end();
}

ResourceLocation ParseEntry(const nlohmann::json& item, const std::string& name, const char* list, std::size_t index,
                            bool scene) {
  const std::string where = name + ": " + list + "[" + std::to_string(index) + "]";
  if (!item.is_object()) throw CatalogError(where + " is not an object");
  ResourceLocation entry;
  for (const char* field : {"key", "location"}) {
    // The order matters: contains must come first, because operator[] on a const json object
    // requires the key to exist, and is_string must precede get, which throws the library's own
    // exception for another type.
    if (!item.contains(field) || !item[field].is_string() || item[field].get<std::string>().empty())
      throw CatalogError(where + " has no \"" + field + "\" text");
  }
  entry.key = item["key"].get<std::string>();
  entry.location = item["location"].get<std::string>();
  if (scene) {
    entry.type = "Scene";
  } else {
    if (!item.contains("type") || !item["type"].is_string()) throw CatalogError(where + " has no \"type\" text");
    entry.type = item["type"].get<std::string>();
    // The test goes by path component, so "a/../b.json" is refused although it would resolve
    // inside the folder, while "a..b.json" passes.
    const std::filesystem::path path(entry.location);
    // A catalogue only reaches files under its own folder.
    if (entry.location.rfind("template:", 0) != 0 &&
        (path.is_absolute() || std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; })))
      throw CatalogError(where + " location \"" + entry.location + "\" leaves the catalogue's folder");
  }
  if (item.contains("labels")) {
    if (!item["labels"].is_array()) throw CatalogError(where + " \"labels\" is not a list");
    for (const auto& label : item["labels"]) {
      if (!label.is_string()) throw CatalogError(where + " has a label that is not text");
      entry.labels.push_back(label.get<std::string>());
    }
  }
  return entry;
}

}  // namespace

AssetCatalog AssetCatalog::Parse(std::string_view json, const std::string& name, std::filesystem::path folder) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& e) {
    throw CatalogError(name + ": not JSON (" + e.what() + ")");
  }
  if (!document.is_object()) throw CatalogError(name + ": the catalogue is not an object");
  AssetCatalog catalog;
  catalog.root = std::move(folder);
  for (const auto& [list, scene] : {std::pair{"assets", false}, std::pair{"scenes", true}}) {
    // Either list may be missing and then stays empty, so "{}" parses to an empty catalogue.
    if (!document.contains(list)) continue;
    if (!document[list].is_array()) throw CatalogError(name + ": \"" + list + "\" is not a list");
    auto& into = scene ? catalog.sceneList : catalog.assetList;
    for (std::size_t i = 0; i < document[list].size(); ++i) {
      ResourceLocation entry = ParseEntry(document[list][i], name, list, i, scene);
      // Keys are unique only within their own list: an asset and a scene may share one, and a
      // label may equal another entry's key.
      if (std::any_of(into.begin(), into.end(), [&](const auto& e) { return e.key == entry.key; }))
        throw CatalogError(name + ": " + list + "[" + std::to_string(i) + "] repeats the key \"" + entry.key + "\"");
      into.push_back(std::move(entry));
    }
  }
  return catalog;
}

AssetCatalog AssetCatalog::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // On some platforms a directory opens as a stream without error, hence the separate test.
  if (!in || std::filesystem::is_directory(path)) throw CatalogError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path.string(), path.parent_path());
}

std::vector<ResourceLocation> AssetCatalog::Locate(const std::vector<std::string>& keys, MergeMode mode,
                                                   std::string_view type) const {
  std::vector<ResourceLocation> found;
  const auto ofType = [&](const ResourceLocation& e) { return type.empty() || e.type == type; };
  const auto matchesKey = [&](const ResourceLocation& e, const std::string& key) { return ofType(e) && Matches(e, key); };
  if (mode == MergeMode::None || mode == MergeMode::UseFirst) {
    for (const std::string& key : keys) {
      for (const ResourceLocation& e : assetList)
        if (matchesKey(e, key)) found.push_back(e);
      // The type filter has already applied, so a key matching only other types does not end the
      // search. With keys {"a", "b"} and type "Text", if "a" names just a Material, the result
      // comes from "b".
      if (!found.empty()) break;
    }
    return found;
  }
  // Walking the assets rather than the keys keeps catalogue order and adds an entry once, however
  // many keys it matches.
  for (const ResourceLocation& e : assetList) {
    const auto hit = [&](const std::string& key) { return matchesKey(e, key); };
    // all_of is true for an empty range, so without the emptiness test an Intersection of no keys
    // would return the whole asset list.
    const bool take = mode == MergeMode::Union ? std::any_of(keys.begin(), keys.end(), hit)
                                               : !keys.empty() && std::all_of(keys.begin(), keys.end(), hit);
    if (take) found.push_back(e);
  }
  return found;
}

std::optional<ResourceLocation> AssetCatalog::FindScene(std::string_view key) const {
  for (const ResourceLocation& e : sceneList)
    if (e.key == key) return e;
  return std::nullopt;
}

std::filesystem::path AssetCatalog::FileOf(const ResourceLocation& location) const {
  // Callers must check for the empty path, which here means there is no file to open.
  if (location.location.rfind("template:", 0) == 0) return {};
  return root / location.location;
}

}  // namespace engine
