// Child process handling for the tests that run the game.
#include "tests/app/lotfill/GameProcess.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Starts the game with posix_spawn, sends both its output streams to one file and follows it by
// polling. WaitForLine rereads the whole file on each round, while Wait and Stop ask Reaped
// whether the child has ended. A child's status can be collected only once, so Reaped stores the
// exit code and sets child to -1, which later calls take as ended. RunLotfill and RunCommand go
// through a shell instead and block until the command is done.
extern char** environ;

namespace lotfill::testing {

GameProcess::GameProcess(std::vector<std::string> arguments) {
  std::string pattern = (std::filesystem::temp_directory_path() / "lotfill-game-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the real name. On failure the object
  // stays unstarted with an empty directory, which Stop and the destructor accept.
  if (mkdtemp(pattern.data()) == nullptr) return;
  directory = pattern;
  outputFile = directory / "output.txt";
  const bool ownDataDir = std::find(arguments.begin(), arguments.end(), "--data-dir") == arguments.end();
  arguments.insert(arguments.begin(), LOTFILL_EXECUTABLE);
  if (ownDataDir) {
    arguments.push_back("--data-dir");
    arguments.push_back((directory / "data").string());
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // The actions run in order: standard output must already point at the file when standard error
  // is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // The pointers lead into the strings of arguments, so they are taken after the last insertion,
  // which could have moved the strings.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The 0 keeps a driver that the environment already names. It has to be set before the spawn,
  // which passes environ on.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  launched = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  if (!launched) child = -1;
  posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess() {
  // The game must have ended before its directory is removed, or it could still write there. The
  // error code keeps remove_all from throwing out of a destructor.
  Stop();
  std::error_code ignored;
  if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
}

std::string GameProcess::Output() const {
  std::ifstream in(outputFile);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<std::vector<std::string>> GameProcess::WaitForLine(const std::regex& pattern,
                                                                 std::chrono::milliseconds timeout) {
  const auto search = [&pattern](const std::string& text) -> std::optional<std::vector<std::string>> {
    std::smatch match;
    if (!std::regex_search(text, match, pattern)) return std::nullopt;
    return std::vector<std::string>(match.begin(), match.end());
  };
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (auto found = search(Output())) return found;
    // The line may have been written between the search above and the game's end, so the finished
    // file is searched once more.
    if (Reaped()) return search(Output());
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool GameProcess::Reaped() {
  // Covers a game that never started or was already collected. It also keeps -1 from reaching
  // waitpid, where it means any child, and kill, where it means every process that may be
  // signalled.
  if (child <= 0) return true;
  int status = 0;
  if (waitpid(child, &status, WNOHANG) != child) return false;
  child = -1;
  // Death by a signal is reported as shells do: SIGKILL, 9, gives 137.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

std::optional<int> GameProcess::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!Reaped()) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The result is none even if the game exits normally on this request, so a timeout can't be
      // taken for a proper end.
      Stop();
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return exitCode;
}

void GameProcess::Stop() {
  if (Reaped()) return;
  kill(child, SIGTERM);  // SDL turns it into a quit request
  // 100 rounds of 50 ms leave the game about five seconds to quit before it is killed.
  for (int i = 0; i < 100; ++i) {
    if (Reaped()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  child = -1;
}

PointerLock::PointerLock() {
  const char* display = std::getenv("DISPLAY");
  // The display is part of the name, so tests on different displays don't wait for each other:
  // ":1" gives "lotfill-pointer:1.lock".
  const std::string name = "lotfill-pointer" + std::string(display != nullptr ? display : "") + ".lock";
  fd = ::open((std::filesystem::temp_directory_path() / name).c_str(), O_CREAT | O_RDWR, 0666);
  // Blocks until the holder in another process lets go.
  if (fd >= 0) ::flock(fd, LOCK_EX);
}

PointerLock::~PointerLock() {
  if (fd < 0) return;
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

Outcome RunLotfill(const std::string& arguments, bool errors) {
  const std::string command =
      std::string(LOTFILL_EXECUTABLE) + " " + arguments + (errors ? " 2>&1" : " 2>/dev/null");
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) run.output += buffer.data();
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::optional<std::string> RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) out += buffer.data();
  if (pclose(pipe) != 0) return std::nullopt;
  return out;
}

std::optional<std::string> FindGameWindow(const GameProcess& game) {
  // The search fails when one of the game's windows goes while it is looked at, as the shader
  // warm-up's hidden ones do after the first frame: it is asked again.
  const std::string search = "xdotool search --sync --onlyvisible --pid " + std::to_string(game.pid()) + " 2>/dev/null";
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The search may print several ids, one to a line; the first is taken. With no newline, find
    // gives npos and substr returns the whole text.
    if (const auto found = RunCommand(search)) return found->substr(0, found->find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return std::nullopt;
}

}  // namespace lotfill::testing
