// Stored preferences kept as one JSON object.
#include "engine/core/Prefs.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/FileWriter.hpp"
#include "engine/core/Log.hpp"
#include "engine/serial/DocumentReader.hpp"
#include "engine/serial/DocumentWriter.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace engine {
namespace {

// Preferences are flat (key to string or number); deeper files are set aside unread, which
// also bounds what a later save writes.
constexpr std::size_t kMaxDepth = 32;

// The values in memory and where they belong on disk. The path is set by values(), so that must
// run before anything uses it.
struct PrefsState {
  bool loaded = false;
  std::filesystem::path directory;  // the persistent data directory the values were read from
  std::filesystem::path path;
  nlohmann::json values = nlohmann::json::object();
  serial::DocumentWriter writer;
};

PrefsState& state() {
  static PrefsState s;
  return s;
}

// Each read or change goes through here, which loads the file on first use, after Reload, or when
// the data directory changes. Loading replaces the values in memory, so changes not yet saved are
// dropped.
nlohmann::json& values() {
  PrefsState& s = state();
  const std::filesystem::path& directory = Application::persistentDataPath();
  if (s.loaded && s.directory.native() == directory.native()) return s.values;
  // Set before reading, so a missing file leaves an empty object and is not looked for again on
  // each access.
  s.loaded = true;
  s.directory = directory;
  s.path = directory / "prefs.json";
  const std::filesystem::path& path = s.path;
  s.values = nlohmann::json::object();
  if (auto text = AtomicFile::Read(path)) {
    serial::ParsedDocument parsed = serial::ParseJsonDocument(*text, kMaxDepth);
    // A file holding [1] parses well but has no keys, so it is treated as unreadable too.
    if (parsed.document && !parsed.document->is_object()) parsed.error = "the top level is not an object";
    if (parsed.document && parsed.error.empty()) {
      s.values = std::move(*parsed.document);
    } else {
      // Moved away so that the next save does not overwrite it. The error code keeps a failed
      // rename from throwing; the log line then says so.
      const std::filesystem::path aside = AtomicFile::FreeAsidePath(path.string() + ".unreadable");
      std::error_code ec;
      std::filesystem::rename(path, aside, ec);
      Log::Warning("Preferences file {} is unreadable ({} at byte {}); {}", path.string(), parsed.error,
                   parsed.errorOffset, ec ? "it could not be set aside" : "it is kept as " + aside.filename().string());
    }
  }
  return s.values;
}

constexpr std::string_view FAILURE = "Preferences could not be saved: ";

// The pointer leads into the live values, so use it before they are changed or reloaded.
const nlohmann::json* find(std::string_view key) {
  const nlohmann::json& v = values();
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

}  // namespace

void Prefs::SetString(std::string_view key, std::string_view value) {
  nlohmann::json& all = values();
  if (const auto it = all.find(key); it != all.end() && it->is_string()) {
    it->get_ref<std::string&>().assign(value);  // in the room of the text it replaces
  } else {
    all[std::string(key)] = std::string(value);
  }
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
  const nlohmann::json* v = find(key);
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

void Prefs::SetInt(std::string_view key, int value) { values()[std::string(key)] = value; }

// Only a stored integer counts: a float or a string under the key gives the fallback, without
// conversion.
int Prefs::GetInt(std::string_view key, int fallback) {
  const nlohmann::json* v = find(key);
  return v != nullptr && v->is_number_integer() ? v->get<int>() : fallback;
}

// Every float fits a double exactly, so GetFloat returns the same value. The number kinds stay
// apart: after SetInt with 3, GetFloat gives its fallback.
void Prefs::SetFloat(std::string_view key, float value) { values()[std::string(key)] = static_cast<double>(value); }

float Prefs::GetFloat(std::string_view key, float fallback) {
  const nlohmann::json* v = find(key);
  return v != nullptr && v->is_number_float() ? v->get<float>() : fallback;
}

bool Prefs::HasKey(std::string_view key) { return find(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) { values().erase(std::string(key)); }

void Prefs::DeleteAll() { values() = nlohmann::json::object(); }

bool Prefs::Save() { return Queue(true); }

void Prefs::SaveInBackground() { Queue(false); }

// Makes room ahead of time for a value of `length` characters, both in the stored text and in a
// spare buffer for the file. Nothing is written to disk.
void Prefs::Reserve(std::string_view key, std::size_t length) {
  nlohmann::json& all = values();
  std::size_t more = length;
  if (const auto it = all.find(key); it != all.end() && it->is_string()) {
    std::string& text = it->get_ref<std::string&>();
    // How much the document may grow: with 40 characters stored and a length of 100, 60 more; with
    // a length of 30, none. A missing key counts the full length.
    more = length > text.size() ? length - text.size() : 0;
    text.reserve(length);
  }
  if (FileWriter* writer = FileWriter::Current()) {
    FileWrite file = writer->Spare(state().path);
    state().writer.WriteJson(all, 2, file.bytes);
    file.bytes.reserve(file.bytes.size() + more);
    file.failureLevel = LogLevel::Error;
    file.failurePrefix = FAILURE;
    writer->Keep(std::move(file));
  }
}

// With a writer, the result means success only if `wait` is true, and it then covers every write
// since the last Wait, not just this one. Without waiting it is true at once, and a failure shows
// up only in the log.
bool Prefs::Queue(bool wait) {
  const nlohmann::json& all = values();
  if (FileWriter* writer = FileWriter::Current()) {
    FileWrite file = writer->Spare(state().path);
    state().writer.WriteJson(all, 2, file.bytes);
    file.failureLevel = LogLevel::Error;
    file.failurePrefix = FAILURE;
    writer->Write(std::move(file));
    return !wait || writer->Wait();
  }
  // Without an engine the file is written on this thread, even for SaveInBackground.
  const std::string text = all.dump(2);
  std::string error;
  if (!AtomicFile::Write(state().path, text, &error)) {
    Log::Error("{}{}", FAILURE, error);
    return false;
  }
  return true;
}

// Nothing is read yet; the next access loads the file and drops unsaved changes.
void Prefs::Reload() { state().loaded = false; }

}  // namespace engine
