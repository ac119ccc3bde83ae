// FileWriter: the worker's queue and the main thread's reports.
#include "engine/core/FileWriter.hpp"

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Engine.hpp"

#include <exception>

namespace engine {

FileWriter* FileWriter::Current() { return Engine::Exists() ? &Engine::Instance().Get<FileWriter>() : nullptr; }

FileWriter::FileWriter() : worker([this] { Run(); }) {}

FileWriter::~FileWriter() {
  Wait();
  {
    const std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  worker.join();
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
    idle.wait(lock, [this] { return queue.empty() && !busy; });
  }
  return ReportFailures();
}

void FileWriter::FrameUpdate() { ReportFailures(); }

bool FileWriter::ReportFailures() {
  std::vector<std::pair<FileWrite, std::string>> failed;
  std::vector<std::string> done;
  {
    const std::lock_guard lock(mutex);
    if (failures.empty() && doneMessages.empty()) return true;
    failed.swap(failures);
    done.swap(doneMessages);
  }
  for (const auto& [write, why] : failed) {
    Log::Write(write.failureLevel, write.failurePrefix + why);
  }
  for (const std::string& message : done) {
    Log::Info("{}", message);
  }
  return failed.empty();
}

void FileWriter::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || !queue.empty(); });
    if (queue.empty()) return;  // stopping, with nothing left
    FileWrite write = std::move(queue.front());
    queue.pop_front();
    busy = true;
    lock.unlock();
    std::string error;
    bool ok = false;
    try {
      ok = AtomicFile::Write(write.path, write.bytes, &error);
    } catch (const std::exception& e) {  // nothing may leave the worker
      error = e.what();
    }
    lock.lock();
    busy = false;
    if (!ok) {
      groupFailed = true;
      write.bytes.clear();
      failures.emplace_back(std::move(write), std::move(error));
    } else if (!write.doneMessage.empty()) {
      if (!groupFailed) doneMessages.push_back(std::move(write.doneMessage));
      groupFailed = false;
    }
    if (queue.empty()) idle.notify_all();
  }
}

}  // namespace engine
