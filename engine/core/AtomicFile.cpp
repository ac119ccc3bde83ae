// Atomic file replacement with POSIX calls (open, write, fsync, rename).
#include "engine/core/AtomicFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace {

std::function<void(const std::filesystem::path&)>& hook() {
  static std::function<void(const std::filesystem::path&)> h;
  return h;
}

bool Fail(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

void AtomicFile::SetBeforeRenameHookForTesting(std::function<void(const std::filesystem::path&)> h) {
  hook() = std::move(h);
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  std::error_code ec;
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  std::filesystem::create_directories(directory, ec);
  std::string pattern = (directory / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return Fail(error, "cannot create a temporary file in " + directory.string());
  const std::filesystem::path temporary = pattern;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      std::filesystem::remove(temporary, ec);
      return Fail(error, "cannot write " + temporary.string());
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    std::filesystem::remove(temporary, ec);
    return Fail(error, "cannot flush " + temporary.string());
  }
  ::close(fd);
  if (hook()) hook()(temporary);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    std::filesystem::remove(temporary, ec);
    return Fail(error, "cannot replace " + path.string());
  }
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace engine
