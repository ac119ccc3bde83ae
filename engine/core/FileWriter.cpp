// FileWriter: the worker's queue and the main thread's reports.
#include "engine/core/FileWriter.hpp"

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Engine.hpp"

#include <exception>

namespace engine {

// Carries out file writes on one worker thread and logs their results from the caller's side.
// Write queues a job; Run takes jobs in order, hands each to AtomicFile::Write and leaves a
// failure or a done message, which FrameUpdate or Wait then logs. One mutex guards the queue, the
// spares and the reports, and it is not held during disk work. Finished jobs become spares, so
// Spare can reuse their buffers for the same path.
FileWriter* FileWriter::Current() { return Engine::Exists() ? &Engine::Instance().Get<FileWriter>() : nullptr; }

FileWriter::FileWriter() {
  queue.reserve(MAX_SPARES);
  spares.reserve(MAX_SPARES);
  // Started last, when the members exist and the vectors are reserved, because Run uses them at
  // once.
  worker = std::thread([this] { Run(); });
}

FileWriter::~FileWriter() {
  // Finishes the queued writes and logs their failures while the worker still runs.
  Wait();
  {
    const std::lock_guard lock(mutex);
    // Set under the lock; otherwise the worker could test its condition just before the change and
    // sleep through the notification.
    stopping = true;
  }
  wake.notify_one();
  worker.join();
}

FileWrite FileWriter::Spare(const std::filesystem::path& path) {
  {
    const std::lock_guard lock(mutex);
    for (FileWrite& spare : spares) {
      if (spare.path.native() != path.native()) continue;
      FileWrite taken = std::move(spare);
      // The last spare fills the gap, as their order does not matter.
      spare = std::move(spares.back());
      spares.pop_back();
      return taken;
    }
  }
  return FileWrite{.path = path};
}

void FileWriter::Keep(FileWrite write) {
  write.bytes.clear();
  const std::lock_guard lock(mutex);
  if (spares.size() < MAX_SPARES) spares.push_back(std::move(write));
}

void FileWriter::Write(FileWrite write) {
  {
    const std::lock_guard lock(mutex);
    queue.push_back(std::move(write));
  }
  wake.notify_one();
}

bool FileWriter::Wait() {
  {
    std::unique_lock lock(mutex);
    // The job being written has already left the queue, so busy must be checked as well.
    idle.wait(lock, [this] { return next == queue.size() && !busy; });
  }
  return ReportFailures();
}

void FileWriter::FrameUpdate() { ReportFailures(); }

bool FileWriter::ReportFailures() {
  std::vector<std::pair<FileWrite, std::string>> failed;
  std::vector<std::string> done;
  {
    const std::lock_guard lock(mutex);
    // The result covers only what was not yet reported: a failure FrameUpdate has logged no longer
    // makes a later Wait return false.
    if (failures.empty() && doneMessages.empty()) return true;
    failed.swap(failures);
    done.swap(doneMessages);
  }
  for (const auto& [write, why] : failed) {
    Log::Write(write.failureLevel, write.failurePrefix + why);
  }
  for (const std::string& message : done) {
    Log::Write(LogLevel::Info, message);
  }
  return failed.empty();
}

void FileWriter::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || next < queue.size(); });
    if (next == queue.size()) return;  // stopping, with nothing left
    FileWrite write = std::move(queue[next++]);
    // Jobs are taken by index, not erased from the front: after three jobs next is 3, and the
    // vector is emptied with its capacity kept.
    if (next == queue.size()) {
      queue.clear();
      next = 0;
    }
    busy = true;
    lock.unlock();
    std::string error;
    bool ok = false;
    try {
      ok = AtomicFile::Write(write.path, write.bytes, &error);
    } catch (const std::exception& e) {  // nothing may leave the worker
      error = e.what();
    }
    write.bytes.clear();
    lock.lock();
    busy = false;
    if (!ok) {
      groupFailed = true;
      failures.emplace_back(std::move(write), std::move(error));
    } else {
      if (!write.doneMessage.empty()) {
        // A job with a doneMessage closes a group. If A fails and B succeeds carrying the message,
        // the message is dropped and the flag is cleared for the next group.
        if (!groupFailed) doneMessages.push_back(write.doneMessage);
        groupFailed = false;
      }
      if (spares.size() < MAX_SPARES) spares.push_back(std::move(write));
    }
    if (next == queue.size()) idle.notify_all();
  }
}

}  // namespace engine
