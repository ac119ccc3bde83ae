// The table of data assets and the reading of their files.
#include "game/core/DataAssets.hpp"

#include "engine/core/AtomicFile.hpp"
#include "engine/serial/DocumentReader.hpp"

namespace OrvelGames {
namespace {

// Data assets are small, flat documents.
constexpr std::size_t kMaxDepth = 16;

}  // namespace

// Built on the first call, so registrations made during static initialisation work in any order.
// Map nodes keep their address, so the Entry that Get holds stays valid while other names are
// added.
std::map<std::string, DataAssets::Entry, std::less<>>& DataAssets::Table() {
  static std::map<std::string, Entry, std::less<>> table;
  return table;
}

// Registering a name again resets its file, type and loaded asset, so the next Get reads the new
// file. The table owns the asset, so references from an earlier Get must not be used afterwards.
void DataAssets::Register(std::string name, std::filesystem::path file) {
  Entry& entry = Table()[std::move(name)];
  entry = Entry{};
  entry.file = std::move(file);
}

bool DataAssets::IsRegistered(std::string_view name) { return Table().contains(name); }

void DataAssets::Clear() { Table().clear(); }

DataAssets::Entry& DataAssets::Find(std::string_view name, std::type_index type,
                                    const std::string& typeName) {
  auto& table = Table();
  auto found = table.find(name);
  if (found == table.end()) {
    engine::Log::Error("Data asset '{}' is not registered; using the defaults of {}", name,
                       typeName);
    // The entry has no file, and it stays in the table, so later requests for this name find it
    // and the error is not logged again.
    found = table.emplace(std::string(name), Entry{}).first;
  }
  Entry& entry = found->second;
  // typeid(void) marks an entry not yet asked for; the first request fixes its type. The asset is
  // kept as a shared_ptr to void, so this check is what makes the cast back in Get valid.
  if (entry.type == typeid(void)) {
    entry.type = type;
  } else if (entry.type != type) {
    throw std::logic_error("Data asset '" + std::string(name) + "' is not a " + typeName);
  }
  return entry;
}

std::unique_ptr<nlohmann::json> DataAssets::ReadDocument(std::string_view name,
                                                         const Entry& entry) {
  // The entry Find makes for an unregistered name ends here, without a second error.
  if (entry.file.empty()) {
    return nullptr;
  }
  const auto text = engine::AtomicFile::Read(entry.file);
  if (!text) {
    ReportInvalid(name, entry, "the file cannot be read");
    return nullptr;
  }
  engine::serial::ParsedDocument parsed = engine::serial::ParseJsonDocument(*text, kMaxDepth);
  if (!parsed.document) {
    ReportInvalid(name, entry, parsed.error);
    return nullptr;
  }
  return std::make_unique<nlohmann::json>(std::move(*parsed.document));
}

// Only logs. Get has already built a default T, and it stays untouched when FromJson throws,
// because the assignment never takes place.
void DataAssets::ReportInvalid(std::string_view name, const Entry& entry,
                               std::string_view problem) {
  engine::Log::Error("Data asset '{}' ({}): {}; using its defaults", name, entry.file.string(),
                     problem);
}

}  // namespace OrvelGames
