// ShaderWarmUpRecord: what the driver's shader cache held the first frame's shaders for, kept
// in a small JSON file once a first frame has been drawn, and the decision it gives a later
// start: the shader warm-up runs only when the driver keeps a cache and the record does not
// match what this start would put in it (another driver build, other shaders or quality, or
// a cache cleared or moved). A missing, unreadable or malformed record means a warm-up.
#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/sdl/DriverShaderCache.hpp"
#include "engine/render/QualitySettings.hpp"

namespace engine {

struct ShaderWarmUpRecord {
  std::string driver{};  // vendor, renderer and version
  std::string shaders{};  // hash of the programs' sources
  std::string quality{};  // the settings the first frame's variants depend on
  std::string cacheDirectory{};
  std::string cacheIdentity{};
  bool operator==(const ShaderWarmUpRecord&) const = default;

  // The record this start would leave: `driver` as the context names it, this build's shaders.
  static ShaderWarmUpRecord For(std::string driver, const QualityLevel& quality, const DriverShaderCache& cache);
};

struct StoredShaderWarmUpRecord {
  enum class State { Missing, Unreadable, Read };
  State state = State::Missing;
  ShaderWarmUpRecord record{};
  std::string error{};  // why it is unreadable, naming the file

  static StoredShaderWarmUpRecord Load(const std::filesystem::path& path);
};

// Written by the engine's file writer when one runs, at once otherwise; a failure is logged.
void SaveShaderWarmUpRecord(const std::filesystem::path& path, const ShaderWarmUpRecord& record);

struct ShaderWarmUpDecision {
  bool warmUp = false;
  bool keepRecord = false;  // save `current` once the first frame is drawn
  std::string log{};        // one line saying what was decided and why
};

// `current` is ShaderWarmUpRecord::For this start.
ShaderWarmUpDecision DecideShaderWarmUp(const DriverShaderCache& cache, const ShaderWarmUpRecord& current,
                                        const StoredShaderWarmUpRecord& stored);

}  // namespace engine
