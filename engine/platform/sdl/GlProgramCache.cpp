// GlProgramCache: entry format, checks, loading and the hand-over of new entries.
//
//   "LFPROG1\n"  magic
//   u32 key length, key bytes (driver and source hash)
//   u32 binary format, u64 binary length, u64 FNV-1a of the binary, the binary
#include "engine/platform/sdl/GlProgramCache.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/FileWriter.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// Turns linked OpenGL programs into files and back. Load and Store both derive the file path and
// the key from the program's name, its two sources and the driver strings, so they must be given
// the same three arguments to meet at one entry. Load reads the file, has Parse check it and lets
// the driver relink the binary; a failure on that way returns 0. Store only appends finished bytes
// to the pending list, and Flush writes them out later. Both do nothing until the constructor has
// set the on flag.
constexpr std::string_view kMagic = "LFPROG1\n";

// The start value is a parameter so that one hash can continue from another, as Key does with the
// two sources.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

const char* GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text != nullptr ? text : "";
}

// Appends the value's raw bytes in host order with no padding, so Parse must read the same types
// in the same order.
template <class T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads the fields in order; false once the bytes run out.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest(bytes) {}
  template <class T>
  bool Get(T& value) {
    // A failed read leaves both the value and the remaining bytes untouched.
    if (rest.size() < sizeof value) return false;
    // Copied rather than cast, because the key before a field can have any length and leave it
    // unaligned.
    std::memcpy(&value, rest.data(), sizeof value);
    rest.remove_prefix(sizeof value);
    return true;
  }
  bool Get(std::size_t length, std::string_view& bytes) {
    if (rest.size() < length) return false;
    bytes = rest.substr(0, length);
    rest.remove_prefix(length);
    return true;
  }
  std::size_t left() const { return rest.size(); }

 private:
  std::string_view rest;
};

// The binary is a view into the bytes given to Parse, which must outlive the entry.
struct Entry {
  GLenum format = 0;
  std::string_view binary;
};

// The entry's binary, or why it cannot be used.
std::optional<Entry> Parse(std::string_view bytes, std::string_view key, std::string& why) {
  Reader in(bytes);
  std::string_view magic, storedKey;
  std::uint32_t keyLength = 0, format = 0;
  std::uint64_t length = 0, checksum = 0;
  if (!in.Get(kMagic.size(), magic) || magic != kMagic) {
    why = "not a program cache entry";
    return std::nullopt;
  }
  // The order matters: the key length must be read before it is used, and the binary's length
  // before it is compared with what is left.
  if (!in.Get(keyLength) || !in.Get(keyLength, storedKey) || !in.Get(format) || !in.Get(length) ||
      !in.Get(checksum) || in.left() < length) {
    why = "truncated";
    return std::nullopt;
  }
  if (storedKey != key) {
    why = "made for other sources or another driver";
    return std::nullopt;
  }
  Entry entry{.format = format, .binary = {}};
  in.Get(static_cast<std::size_t>(length), entry.binary);
  // Bytes left over after the binary count as corrupt too.
  if (in.left() != 0 || Fnv1a(entry.binary) != checksum) {
    why = "corrupt";
    return std::nullopt;
  }
  return entry;
}

}  // namespace

GlProgramCache::GlProgramCache(std::filesystem::path directory) : directory(std::move(directory)) {
  // The parameter of the same name has been moved from, so the member has to be asked.
  if (this->directory.empty()) return;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0) {
    Log::Info("Program cache: the driver offers no program binary format; programs are compiled at each start");
    return;
  }
  driver = fmt::format("{}\n{}\n{}", GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION));
  on = true;
}

std::string GlProgramCache::Key(std::string_view vertexSource, std::string_view fragmentSource) const {
  // Mixing in the vertex length marks where one source ends. Without it "ab" with "c" and "a" with
  // "bc" would both hash as "abc"; here 2 is mixed in for the first and 1 for the second.
  const std::uint64_t sources = Fnv1a(fragmentSource, Fnv1a(vertexSource) ^ vertexSource.size());
  return fmt::format("{}\n{:016x}", driver, sources);
}

std::filesystem::path GlProgramCache::EntryPath(std::string_view name, std::string_view vertexSource,
                                                std::string_view fragmentSource) const {
  // The hash covers the driver strings as well, so a driver update looks for a new file name
  // instead of rejecting the old entry.
  return directory / fmt::format("{}-{:016x}.bin", name, Fnv1a(Key(vertexSource, fragmentSource)));
}

GLuint GlProgramCache::Load(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
  if (!on) return 0;
  const std::filesystem::path path = EntryPath(name, vertexSource, fragmentSource);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Info("Program cache: no entry for {}; compiling it", name);
    return 0;
  }
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  std::string why;
  const std::optional<Entry> entry = Parse(bytes, Key(vertexSource, fragmentSource), why);
  if (!entry) {
    Log::Warning("Program cache: {} is {}; compiling {} instead", path.string(), why, name);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glProgramBinary(program, entry->format, entry->binary.data(), static_cast<GLsizei>(entry->binary.size()));
  GLint ok = GL_FALSE;
  // A refused binary shows up as a failed link status, so it is checked as after a normal link.
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    Log::Warning("Program cache: the driver refused {}; compiling {} instead", path.string(), name);
    return 0;
  }
  ++loadedCount;
  return program;
}

void GlProgramCache::PrepareForStore(GLuint program) const {
  // The hint takes effect at the next link, so this must come before it.
  if (on) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void GlProgramCache::Store(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                           GLuint program) {
  if (!on) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::string binary(static_cast<std::size_t>(length), '\0');
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  // The driver may write less than it announced; the stored length and checksum must cover only
  // the real bytes.
  binary.resize(static_cast<std::size_t>(written));
  const std::string key = Key(vertexSource, fragmentSource);
  std::string bytes(kMagic);
  Put(bytes, static_cast<std::uint32_t>(key.size()));
  bytes += key;
  Put(bytes, static_cast<std::uint32_t>(format));
  Put(bytes, static_cast<std::uint64_t>(binary.size()));
  Put(bytes, Fnv1a(binary));
  bytes += binary;
  pending.emplace_back(EntryPath(name, vertexSource, fragmentSource), std::move(bytes));
}

void GlProgramCache::Flush() {
  // Present calls this for every frame, so the usual empty case returns at once.
  if (pending.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  for (auto& [path, bytes] : pending) {
    const std::string prefix = fmt::format("Program cache: {} was not saved: ", path.string());
    if (FileWriter* writer = FileWriter::Current()) {
      writer->Write({.path = path, .bytes = std::move(bytes), .failureLevel = LogLevel::Warning, .failurePrefix = prefix});
    } else if (std::string error; !AtomicFile::Write(path, bytes, &error)) {
      Log::Warning("{}{}", prefix, error);
    }
  }
  // Entries whose write failed are dropped as well and not tried again by a later Flush.
  pending.clear();
}

}  // namespace engine
