// FileWriter: replaces files on a worker thread, one after another in the order asked, each
// with AtomicFile::Write (temporary, fsync, rename, directory fsync), so a caller on the
// main thread only hands over the bytes. Failures are logged on the main thread: at the next
// frame, or by Wait, and so is a group's done message. Wait blocks until every write asked
// for so far has finished; quitting and going to the background wait, so the last save is on
// disk before the process goes. A finished write's storage is kept as a spare for the next
// write to the same file (Spare), so the buffers go back and forth between the threads and a
// file written again allocates nothing.
#pragma once

#include <condition_variable>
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

  // Storage for a write to `path`: a spare kept from an earlier write to it (its strings keep
  // their room; the bytes are empty), or a new one.
  FileWrite Spare(const std::filesystem::path& path);
  // Keeps `write`'s storage as a spare (one made ready in advance).
  void Keep(FileWrite write);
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
  static constexpr std::size_t MAX_SPARES = 8;
  std::vector<FileWrite> queue;  // writes from `next` on are still to do
  std::size_t next = 0;
  std::vector<FileWrite> spares;
  std::vector<std::pair<FileWrite, std::string>> failures;  // the write (bytes dropped) and why
  std::vector<std::string> doneMessages;
  bool groupFailed = false;  // a write since the last done message failed
  bool busy = false;
  bool stopping = false;
  std::thread worker;
};

}  // namespace engine
