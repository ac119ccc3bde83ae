// FileWriter: replaces files on a worker thread, one after another in the order asked, each
// with AtomicFile::Write (temporary, fsync, rename, directory fsync), so a caller on the
// main thread only hands over the bytes. Failures are logged on the main thread: at the next
// frame, or by Wait, and so is a group's done message. Wait blocks until every write asked for so far has finished; quitting
// and going to the background wait, so the last save is on disk before the process goes.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Subsystem.hpp"

namespace engine {

struct FileWrite {
  std::filesystem::path path{};
  std::string bytes{};
  LogLevel failureLevel = LogLevel::Warning;
  std::string failurePrefix{};  // the log line is this followed by the reason
  // Logged (information) once this write and every one since the last write that had a
  // message have succeeded: the line that says a group of files is on disk.
  std::string doneMessage{};
};

class FileWriter final : public Subsystem {
 public:
  // The running engine's writer, or null without an engine (callers then write at once).
  static FileWriter* Current();

  FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  // Waits for the writes still queued.
  ~FileWriter() override;

  void Write(FileWrite write);
  // True when every write since the last Wait succeeded.
  bool Wait();
  void FrameUpdate() override;

 private:
  void Run();
  bool ReportFailures();

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<FileWrite> queue;
  std::vector<std::pair<FileWrite, std::string>> failures;  // the write (bytes dropped) and why
  std::vector<std::string> doneMessages;
  bool groupFailed = false;  // a write since the last done message failed
  bool busy = false;
  bool stopping = false;
  std::thread worker;
};

}  // namespace engine
