// Systems for tests that record the lifecycle hooks they receive, as "Class.Hook".
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/BaseSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/persistence/SavedAs.hpp"
#include "game/util/ExtentionHelpers.hpp"
#include "game/util/TypeName.hpp"

namespace OrvelGames::Systems::testing {

// A static inside an inline function gives one list for the whole program, made on first use,
// whichever source file calls it.
inline std::vector<std::string>& Hooks() {
  static std::vector<std::string> hooks;
  return hooks;
}

// Self is the concrete system, passed in so that the static Record can name it without an object.
template <class Self>
class Recorded : public BaseSystem<Self> {
 public:
  void SetDefaults() override { Record("SetDefaults"); }
  void PostLoad() override { Record("PostLoad"); }
  void Initialize() override { Record("Initialize"); }
  void DeInitialize() override { Record("DeInitialize"); }
  void PreSave() override { Record("PreSave"); }

 protected:
  // Keeps just the last part of the full type name, so LateSystem's Initialize is stored as
  // "LateSystem.Initialize", without its namespaces.
  static void Record(const char* hook) {
    Hooks().push_back(
        Utility::Extentions::ExtentionHelpers::GetLastType(Utilities::FullTypeName<Self>()) + "." +
        hook);
  }
};

// Wakes after EarlySystem.
class LateSystem final : public Recorded<LateSystem> {};

// Asks for LateSystem while starting, before LateSystem has woken.
class EarlySystem final : public Recorded<EarlySystem> {
 public:
  // Lower values wake first, which puts this system ahead of those that keep the default order.
  static constexpr int ExecutionOrder = -500;
  LateSystem* found = nullptr;
  void Initialize() override {
    // The base version does the recording, so an override that left out this call would vanish
    // from the log.
    Recorded::Initialize();
    found = Orvel::GetSystem<LateSystem>();
  }
};

// One persisted counter, 5 by default.
class CounterSystem final : public Recorded<CounterSystem> {
 public:
  // Starts at 0 and not at 5, so a value of 5 shows that SetDefaults has run.
  std::int32_t counter = 0;
  void SetDefaults() override {
    Recorded::SetDefaults();
    counter = 5;
  }
  static auto SavedFields() {
    // Ties the save key to the field. The lifecycle test reads the same key back, so the two must
    // change together.
    return std::tuple{SavedAs{"Orvel.Test.Counter", &CounterSystem::counter}};
  }
};

}  // namespace OrvelGames::Systems::testing
