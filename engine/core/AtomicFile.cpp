// Atomic file replacement with POSIX calls (openat, write, fsync, renameat). The temporary is
// created inside the target's directory, opened once, and never through a symbolic link.
#include "engine/core/AtomicFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Replaces a file by filling a hidden temporary beside it, flushing that to disk and renaming it
// over the target, so a reader opening the target finds the old content or the new, not a
// half-written mix. Write holds the directory open and creates, renames and unlinks relative to
// that descriptor, so these steps stay in one directory even if its path changes meanwhile.
// CreateTemporary and IsTemporaryName agree on the name pattern, which lets RemoveStaleTemporaries
// find what an interrupted Write left behind.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;
constexpr std::size_t kMaxFileNameLength = 255;  // bytes, the usual file system limit

std::function<void(const std::filesystem::path&)>& hook() {
  static std::function<void(const std::filesystem::path&)> h;
  return h;
}

// Closes a descriptor when it goes out of scope, also when a test hook throws.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    // Marks the descriptor as closed, so the destructor does not close a number that may since
    // belong to another file.
    fd_ = -1;
  }

 private:
  int fd_;
};

bool Fail(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what + ": " + std::strerror(errno);
  return false;
}

// A new, exclusive temporary ".<name>.tmp-XXXXXX" in the directory, the name cut short so
// that the temporary's fits wherever the target's does; -1 when none can be made.
int CreateTemporary(int directory, const std::string& targetName, std::string& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static thread_local std::mt19937 random{std::random_device{}()};
  // sizeof counts the terminating zero: 63 bytes for 62 letters, so the last valid index is 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Keeps at most 255 - 1 - 5 - 6 = 243 bytes of the target's name, so the dot, mark and suffix
    // bring the total to 255 at most.
    name = "." + targetName.substr(0, kMaxFileNameLength - 1 - kTemporaryMark.size() - kTemporarySuffixLength) +
           std::string(kTemporaryMark);
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) name += kLetters[pick(random)];
    // O_EXCL makes a taken name fail with EEXIST, which leads to another try; other errors return
    // at once with errno intact for Fail.
    const int fd = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

void AtomicFile::SetBeforeRenameHookForTesting(std::function<void(const std::filesystem::path&)> h) {
  hook() = std::move(h);
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  std::error_code ec;
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  // An error here is not examined, because opening the directory below fails and reports it.
  std::filesystem::create_directories(directory, ec);
  const std::string name = path.filename().string();
  const Descriptor directoryFd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directoryFd.get() < 0) return Fail(error, "cannot open the directory " + directory.string());
  std::string temporaryName;
  Descriptor fd(CreateTemporary(directoryFd.get(), name, temporaryName));
  if (fd.get() < 0) return Fail(error, "cannot create a temporary file in " + directory.string());
  const std::filesystem::path temporary = directory / temporaryName;
  const auto abandon = [&](const std::string& what) {
    // Fail reads errno, so it must run before close and unlinkat can overwrite it.
    const bool failed = Fail(error, what);
    fd.Close();
    ::unlinkat(directoryFd.get(), temporaryName.c_str(), 0);
    return failed;
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    // write may take fewer bytes than asked, so the loop advances by what it returned. After EINTR
    // nothing was written and the same range is tried again.
    const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write " + temporary.string());
    }
    written += static_cast<std::size_t>(n);
  }
  // Must precede the rename, or a crash could leave the target's name on data that never reached
  // the disk.
  if (::fsync(fd.get()) != 0) return abandon("cannot flush " + temporary.string());
  fd.Close();
  // If the hook throws, the descriptors close but the temporary stays, as after a crash just
  // before the rename.
  if (hook()) hook()(temporary);
  // A symbolic link at the target's name is replaced, not followed.
  if (::renameat(directoryFd.get(), temporaryName.c_str(), directoryFd.get(), name.c_str()) != 0) {
    return abandon("cannot replace " + path.string());
  }
  ::fsync(directoryFd.get());
  return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  // An empty file sets the stream's failbit here, but str() still gives an empty string, which
  // callers can tell from the nullopt of a file that did not open.
  buffer << in.rdbuf();
  return buffer.str();
}

bool AtomicFile::MakeDirectory(const std::filesystem::path& directory, std::error_code& error) {
  // An existing directory gives false with EEXIST, unlike create_directories, which accepts it and
  // is used only when a parent is missing. On success here, error is left untouched.
  if (::mkdir(directory.c_str(), 0777) == 0) return true;
  if (errno == ENOENT) {
    std::filesystem::create_directories(directory, error);
    return !error;
  }
  error = std::error_code(errno, std::generic_category());
  return false;
}

bool AtomicFile::IsTemporaryName(std::string_view name) {
  // The last mark counts, since the target's own name may contain one. In ".save.tmp-a1B2c3" it
  // sits at 5, and 16 - 5 - 5 leaves the 6 suffix letters.
  const auto mark = name.rfind(kTemporaryMark);
  return name.size() > 1 && name.front() == '.' && mark != std::string_view::npos && mark > 1 &&
         name.size() - mark - kTemporaryMark.size() == kTemporarySuffixLength;
}

// Must not run while a Write is under way in the same directory, as it would delete that temporary
// too.
int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& directory) {
  std::error_code ec;
  int removed = 0;
  // A failed check or removal does not end the loop, because increment sets ec anew before it is
  // tested. A directory that cannot be opened gives 0.
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTemporaryName(it->path().filename().string())) continue;
    // is_regular_file follows links, so links need the separate test.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    if (std::filesystem::remove(it->path(), ec)) ++removed;
  }
  return removed;
}

std::filesystem::path AtomicFile::FreeAsidePath(const std::filesystem::path& base) {
  std::filesystem::path candidate = base;
  for (int number = 2;; ++number) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as taken. With "old"
    // and "old.2" present, the result is "old.3".
    const auto type = std::filesystem::symlink_status(candidate, ec).type();
    // A name that cannot be looked at (none) ends the search too: the rename will report it.
    if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none) return candidate;
    candidate = base.string() + "." + std::to_string(number);
  }
}

}  // namespace engine
