// Application settings of the process.
#include "engine/core/Application.hpp"

#include "engine/core/Engine.hpp"

#include <cstdlib>
#include <thread>

namespace engine {
namespace {

// Holds the process-wide settings in one static object that the accessors read and write directly,
// without locking. The data path has two slots: one set explicitly, which wins while it is not
// empty, and one worked out from the environment on first request and then kept. SetIdentity
// clears only the second, so the next request that needs it resolves it with the new names. Focus
// and quit are passed to the Engine when one exists.
struct AppState {
  std::string company = "OrvelGames";
  std::string product = "Lotfill";
  std::filesystem::path dataPath;
  std::filesystem::path defaultDataPath;  // resolved on first use, again after SetIdentity
  int targetFrameRate = -1;
  bool development = false;
  bool headless = false;
  bool neverSleep = false;
};

AppState& state() {
  static AppState s;
  return s;
}

}  // namespace

const std::string& Application::productName() { return state().product; }
const std::string& Application::companyName() { return state().company; }
void Application::SetIdentity(std::string company, std::string product) {
  state().company = std::move(company);
  state().product = std::move(product);
  state().defaultDataPath.clear();
}

// Returns a reference to the stored path, so a later setter call can change what the caller sees;
// copy it to keep the value.
const std::filesystem::path& Application::persistentDataPath() {
  AppState& s = state();
  if (!s.dataPath.empty()) return s.dataPath;
  if (!s.defaultDataPath.empty()) return s.defaultDataPath;
  // An empty variable counts as unset. The value is used as it stands, without company and product
  // appended.
  if (const char* env = std::getenv("LOTFILL_DATA_DIR"); env != nullptr && *env != '\0') {
    s.defaultDataPath = env;
    return s.defaultDataPath;
  }
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  s.defaultDataPath = base / s.company / s.product;
  return s.defaultDataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) { state().dataPath = std::move(path); }

int Application::processorCount() {
  const unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the number is unknown; callers get at least 1.
  return n == 0 ? 1 : static_cast<int>(n);
}

int Application::targetFrameRate() { return state().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { state().targetFrameRate = fps; }
bool Application::isDevelopmentBuild() { return state().development; }
void Application::SetDevelopmentBuild(bool value) { state().development = value; }
bool Application::isHeadless() { return state().headless; }
void Application::SetHeadless(bool value) { state().headless = value; }
bool Application::screenNeverSleeps() { return state().neverSleep; }
void Application::SetScreenNeverSleeps(bool value) { state().neverSleep = value; }

// Without an engine the program counts as focused.
bool Application::isFocused() { return !Engine::Exists() || !Engine::Instance().isPaused(); }

void Application::Quit() {
  if (Engine::Exists()) Engine::Instance().RequestQuit();
}

}  // namespace engine
