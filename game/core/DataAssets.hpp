// DataAssets: named data assets authored as JSON files (app settings, currencies...). Content
// registers each name with its file; Get<T> loads the file once and builds a T with
// T::FromJson(const nlohmann::json&), which throws std::runtime_error naming what is wrong.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "game/util/TypeName.hpp"

namespace OrvelGames {

class DataAssets {
 public:
  static void Register(std::string name, std::filesystem::path file);
  static bool IsRegistered(std::string_view name);
  // Forgets every registration and every loaded asset.
  static void Clear();

  // The asset, loaded on first use. A name that is not registered, or a file that is
  // missing, malformed or holds a bad value, is reported as an error naming the file and
  // the problem, and gives an asset with T's defaults. Asking for one name as two
  // different types throws std::logic_error.
  template <class T>
  static T& Get(std::string_view name) {
    Entry& entry = Find(name, typeid(T), Utilities::FullTypeName<T>());
    if (!entry.asset) {
      auto asset = std::make_shared<T>();
      if (const auto document = ReadDocument(name, entry)) {
        try {
          *asset = T::FromJson(*document);
        } catch (const std::exception& error) {
          ReportInvalid(name, entry, error.what());
        }
      }
      entry.asset = asset;
    }
    return *std::static_pointer_cast<T>(entry.asset);
  }

 private:
  struct Entry {
    std::filesystem::path file;
    std::type_index type = typeid(void);
    std::shared_ptr<void> asset;
  };
  static std::map<std::string, Entry, std::less<>>& Table();
  static Entry& Find(std::string_view name, std::type_index type, const std::string& typeName);
  // The parsed file, or nothing (reported) when it is missing or not JSON.
  static std::unique_ptr<nlohmann::json> ReadDocument(std::string_view name, const Entry& entry);
  static void ReportInvalid(std::string_view name, const Entry& entry, std::string_view problem);
};

}  // namespace OrvelGames
