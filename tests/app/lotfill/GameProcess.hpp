// GameProcess: the lotfill executable run as a child process with its output in a file, so
// a test can wait for its log lines and drive its window from outside.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace lotfill::testing {

class GameProcess {
 public:
  // Starts lotfill with these arguments at once, with a data directory of its own unless
  // they name one with --data-dir.
  explicit GameProcess(std::vector<std::string> arguments);
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  // Stops the game if it still runs.
  ~GameProcess();

  bool started() const { return launched; }
  pid_t pid() const { return child; }
  // The groups (0: the whole match) of the first match of `pattern` in the output, waiting
  // up to `timeout` for it to appear.
  std::optional<std::vector<std::string>> WaitForLine(const std::regex& pattern, std::chrono::milliseconds timeout);
  // The exit code, or none when the game did not end within `timeout` (it is then stopped).
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  // Asks the game to quit as the window system would, then waits for it.
  void Stop();
  std::string Output() const;

 private:
  std::filesystem::path directory;
  std::filesystem::path outputFile;
  // Collects the child's status if it has ended; true once it has.
  bool Reaped();

  pid_t child = -1;
  bool launched = false;
  std::optional<int> exitCode;
};

// Holds the display's pointer for a test that clicks or drags in a visible window: tests
// running at once on one display take turns, so no other window pops up under the pointer.
class PointerLock {
 public:
  PointerLock();
  PointerLock(const PointerLock&) = delete;
  PointerLock& operator=(const PointerLock&) = delete;
  ~PointerLock();

 private:
  int fd = -1;
};

// A run of lotfill to its end: its exit code (-1 when it did not exit) and what it printed.
struct Outcome {
  int code = -1;
  std::string output;
};
// Runs lotfill with these arguments (a shell command line's words); `output` holds its
// standard output, and its errors too unless `errors` is false.
Outcome RunLotfill(const std::string& arguments, bool errors = true);

// Whether a program of this name is on the PATH.
bool HasProgram(const std::string& name);
// Runs a shell command line, returning its standard output; none when it fails.
std::optional<std::string> RunCommand(const std::string& command);
// The X window id of the game's visible window, waiting for it to be mapped; none when it
// cannot be found.
std::optional<std::string> FindGameWindow(const GameProcess& game);

}  // namespace lotfill::testing
