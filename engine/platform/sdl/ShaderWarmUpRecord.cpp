// ShaderWarmUpRecord: the record's file and the decision table.
#include "engine/platform/sdl/ShaderWarmUpRecord.hpp"

#include <functional>
#include <string_view>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/FileWriter.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/sdl/GlShaderSources.hpp"
#include "engine/serial/DocumentReader.hpp"
#include "engine/serial/DocumentWriter.hpp"

namespace engine {
namespace {

// Describes a start by five strings (driver, shader sources, quality, cache directory and cache
// identity) and compares them with those an earlier start saved. For builds the current strings,
// Load reads the saved ones, and DecideShaderWarmUp weighs both along with the state of the
// driver's cache. SaveShaderWarmUpRecord writes the current strings once a first frame is drawn,
// if the decision set keepRecord. One field table drives loading, saving and comparing, so the
// three agree on the keys.
constexpr std::size_t kMaxDepth = 4;
constexpr std::string_view kStarting = "Render: the first frame's shaders are compiled while the level loads";

// Each field with its key in the file and what a mismatch means.
struct Field {
  const char* key;
  // A member pointer lets the same loop read, write or compare whichever string the row names.
  std::string ShaderWarmUpRecord::*member;
  const char* changed;
};
// Row order decides the logged reason: if both driver and quality differ, only "the driver
// changed" is reported. A member without a row is neither saved nor compared. A new row makes
// files written before it unreadable, which costs one warm-up.
constexpr Field kFields[] = {
    {"driver", &ShaderWarmUpRecord::driver, "the driver changed"},
    {"shaders", &ShaderWarmUpRecord::shaders, "the shaders changed"},
    {"quality", &ShaderWarmUpRecord::quality, "the quality changed"},
    {"cacheDirectory", &ShaderWarmUpRecord::cacheDirectory, "the driver's shader cache is elsewhere"},
    {"cacheIdentity", &ShaderWarmUpRecord::cacheIdentity, "the driver's shader cache was made anew"},
};

}  // namespace

ShaderWarmUpRecord ShaderWarmUpRecord::For(std::string driver, const QualityLevel& quality,
                                           const DriverShaderCache& cache) {
  // The running hash depends on order: sources hashing to 2 and 3 give 2 * 31 + 3 = 65, swapped
  // they give 95. Overflow just wraps, as the type is unsigned.
  std::size_t hash = 0;
  for (const char* source : {glsl::kLitVertex, glsl::kLitFragment, glsl::kUiVertex, glsl::kUiFragment,
                             glsl::kShadowVertex, glsl::kShadowFragment, glsl::kFullFrameVertex, glsl::kEdgeFragment})
    hash = hash * 31 + std::hash<std::string_view>{}(source);
  // The hash is padded to 16 hex digits, so 65 becomes 0000000000000041. Only the quality settings
  // formatted here can cause a mismatch.
  return {.driver = std::move(driver),
          .shaders = fmt::format("{:016x}", hash),
          .quality = fmt::format("{} msaa {} shadows {} {} soft {} extras {} edges {}", quality.name,
                                 quality.msaaSamples, quality.shadows, quality.shadowMapSize, quality.softShadows,
                                 quality.lightingExtras, quality.softwareEdgeFilter),
          .cacheDirectory = cache.directory.string(),
          .cacheIdentity = cache.identity};
}

StoredShaderWarmUpRecord StoredShaderWarmUpRecord::Load(const std::filesystem::path& path) {
  // With an error code `exists` does not throw; a path that cannot be examined counts as Missing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  // Unreadable until every field has been read, so each early return below already carries the
  // right state.
  StoredShaderWarmUpRecord stored{.state = State::Unreadable};
  const std::optional<std::string> text = AtomicFile::Read(path);
  if (!text) {
    stored.error = fmt::format("{} cannot be read", path.string());
    return stored;
  }
  const serial::ParsedDocument parsed = serial::ParseJsonDocument(*text, kMaxDepth);
  if (!parsed.document) {
    stored.error = fmt::format("{} is malformed ({} at byte {})", path.string(), parsed.error, parsed.errorOffset);
    return stored;
  }
  for (const Field& field : kFields) {
    // A document that is not an object, such as [], gets end() and fails at the first key.
    const auto value = parsed.document->is_object() ? parsed.document->find(field.key) : parsed.document->end();
    if (value == parsed.document->end() || !value->is_string()) {
      stored.error = fmt::format("{} is malformed (no text \"{}\")", path.string(), field.key);
      return stored;
    }
    // A later bad field leaves the record partly filled; its state stays Unreadable, and the
    // decision then never compares it.
    stored.record.*field.member = value->get<std::string>();
  }
  stored.state = State::Read;
  return stored;
}

void SaveShaderWarmUpRecord(const std::filesystem::path& path, const ShaderWarmUpRecord& record) {
  nlohmann::json document = nlohmann::json::object();
  for (const Field& field : kFields) document[field.key] = record.*field.member;
  std::string bytes;
  try {
    serial::DocumentWriter().WriteJson(document, 2, bytes);
  } catch (const nlohmann::json::exception&) {
    return;  // a driver name that is not UTF-8: no record, so the next start warms up again
  }
  const std::string prefix = fmt::format("Render: {} was not saved: ", path.string());
  // The program cache makes the directory only when it has binaries to save.
  if (std::error_code error; !AtomicFile::MakeDirectory(path.parent_path(), error) && error != std::errc::file_exists) {
    Log::Warning("{}{}", prefix, error.message());
    return;
  }
  // With a writer the bytes are handed over and a failure is reported under the same prefix and
  // level as in the direct write below.
  if (FileWriter* writer = FileWriter::Current()) {
    writer->Write({.path = path, .bytes = std::move(bytes), .failureLevel = LogLevel::Warning, .failurePrefix = prefix});
  } else if (std::string error; !AtomicFile::Write(path, bytes, &error)) {
    Log::Warning("{}{}", prefix, error);
  }
}

ShaderWarmUpDecision DecideShaderWarmUp(const DriverShaderCache& cache, const ShaderWarmUpRecord& current,
                                        const StoredShaderWarmUpRecord& stored) {
  // Both flags stay false: without a cache, neither a warm-up nor a record would help a later
  // start.
  if (cache.state == DriverShaderCache::State::Off)
    return {.log = "Render: the driver keeps no shader cache; the first frame compiles its shaders"};
  auto warmUp = [](std::string_view why) {
    return ShaderWarmUpDecision{.warmUp = true, .keepRecord = true, .log = fmt::format("{} ({})", kStarting, why)};
  };
  // Both stored states are handled before the comparison, where an empty record would be
  // misreported as a changed driver.
  if (stored.state == StoredShaderWarmUpRecord::State::Missing) return warmUp("no record of the driver's cache yet");
  if (stored.state == StoredShaderWarmUpRecord::State::Unreadable) return warmUp(stored.error);
  // Even a matching record is no use when the cache it describes is absent.
  if (cache.state == DriverShaderCache::State::Missing) return warmUp("the driver's shader cache is not there yet");
  for (const Field& field : kFields)
    if (stored.record.*field.member != current.*field.member) return warmUp(field.changed);
  // keepRecord stays false because the stored record already equals the current one.
  return {.log = "Render: the driver's shader cache holds the first frame's shaders; no warm-up"};
}

}  // namespace engine
