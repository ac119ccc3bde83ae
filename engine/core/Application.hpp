// Application: facts about the running program (names, data directory, processors, target
// frame rate, development mode) and the quit request.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Application {
 public:
  static const std::string& productName();
  static const std::string& companyName();
  static void SetIdentity(std::string company, std::string product);

  // Where saves and preferences live. Chosen, in order: SetPersistentDataPath (the
  // --data-dir option), the LOTFILL_DATA_DIR environment variable, then
  // $XDG_DATA_HOME/<company>/<product> (default ~/.local/share/<company>/<product>). The
  // environment is read once, when the path is first asked for without one set.
  static const std::filesystem::path& persistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  static int processorCount();
  // Frames per second the platform paces to; -1 lets the platform decide (vsync).
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool isDevelopmentBuild();
  static void SetDevelopmentBuild(bool value);
  static bool isHeadless();
  static void SetHeadless(bool value);
  // Keep the display from sleeping (the platform honours it where it can).
  static bool screenNeverSleeps();
  static void SetScreenNeverSleeps(bool value);

  static bool isFocused();
  // Asks the engine to quit at the end of this frame (pause, then quit callbacks).
  static void Quit();
};

}  // namespace engine
