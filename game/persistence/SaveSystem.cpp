// Reading, writing and deleting the save file, its backup and the direct-writable files.
#include "game/persistence/SaveSystem.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Application.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/FileWriter.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/serial/Base64.hpp"
#include "engine/serial/Encoding.hpp"
#include "game/core/AppSystem.hpp"

namespace OrvelGames::Systems {
namespace {

engine::serial::Encoding EncodingOf(SaveFormat format) {
  return format == SaveFormat::Binary ? engine::serial::Encoding::Cbor
                                      : engine::serial::Encoding::Json;
}

// Both this view and the one from Bytes own nothing, so the viewed buffer must outlive them.
std::string_view Text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr const char* WRITING_ERROR = "Writing error: ";
constexpr const char* SAVED = "Saving data to local...";

// Where an unreadable save file or backup text is kept, so that nothing is lost for good;
// a later one never replaces an earlier one.
std::filesystem::path AsidePath(const char* suffix) {
  return engine::AtomicFile::FreeAsidePath(SaveSystem::SaveFullPath().string() + suffix);
}

// Whether a path exists as a symbolic link, which the save system never reads or writes
// through.
bool IsSymbolicLink(const std::filesystem::path& path) {
  // The error_code overload does not throw. A path that is missing or cannot be examined counts as
  // not being a link.
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::symlink;
}

}  // namespace

std::filesystem::path SaveSystem::SavePath() { return engine::Application::persistentDataPath(); }

std::filesystem::path SaveSystem::SaveFullPath() {
  return SavePath() / SaveFileNameWithExtention();
}

std::string SaveSystem::SavePrefsBackupKey() {
  return engine::Application::productName() + "_BACKUP";
}

std::filesystem::path SaveSystem::GetDirectWriteablePath(std::string_view key) {
  const std::filesystem::path directory = SavePath() / "DirectPath";
  return key.empty() ? directory : directory / (std::string(key) + ".dat");
}

bool SaveSystem::HasSave() {
  std::error_code error;
  return std::filesystem::exists(SaveFullPath(), error);
}

bool SaveSystem::HasBackup() { return engine::Prefs::HasKey(SavePrefsBackupKey()); }

bool SaveSystem::IsDirectWritableKey(std::string_view key) {
  // With the extension taking 4 bytes, a key may have at most 251. The explicit length 3 keeps the
  // NUL in the searched set, as a plain literal would end before it.
  return !key.empty() && key != "." && key != ".." &&
         key.size() + std::string_view(".dat").size() <= MAX_FILE_NAME_LENGTH &&
         key.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool SaveSystem::IsStoredDirectWritableFile(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status does not follow links, so a link in either place has the type symlink and fails
  // the comparison.
  return std::filesystem::symlink_status(GetDirectWriteablePath({}), error).type() ==
             std::filesystem::file_type::directory &&
         std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

SaveFormat SaveSystem::DataFormat() const {
  return Orvel::GetSystem<App::AppSystem>()->SaveDataFormat();
}

std::vector<SaveSystem::Savable>& SaveSystem::savables() {
  static std::vector<Savable> list;
  return list;
}

void SaveSystem::AddSavable(ISavable* savable) {
  auto& list = savables();
  // Dead entries go first. Otherwise a new object created at a destroyed one's address would match
  // the stale entry below and never be registered.
  std::erase_if(list, [](const Savable& entry) { return !entry.IsAlive(); });
  if (std::any_of(list.begin(), list.end(),
                  [&](const Savable& entry) { return entry.savable == savable; })) {
    return;
  }
  auto* object = dynamic_cast<engine::Object*>(savable);
  // The flag tells a savable that is no engine object from a destroyed one, since the Ref is empty
  // in both cases.
  list.push_back({savable, object, object != nullptr});
}

std::string SaveSystem::UpperCaseName(std::string name) {
  // The unsigned char parameter matters because toupper is undefined for negative values other
  // than EOF.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

void SaveSystem::WarnUnreadableValue(std::string_view key, const std::exception& error) const {
  engine::Log::Warning("Loading error: \"{}\" in {}: {}; the field keeps its value", key,
                       SaveFullPath().string(), error.what());
}

void SaveSystem::Read() {
  const SaveFormat format = DataFormat();
  const std::filesystem::path path = SaveFullPath();
  // Emptied before anything is read, because emptiness is what sends the steps below to the backup
  // and then to a first run. Changes in memory that were not written are dropped.
  saveData = SaveData{};
  unreadableFields.clear();
  if (HasSave()) {
    try {
      const auto text = engine::AtomicFile::Read(path);
      if (!text) {
        throw std::runtime_error(path.string() + ": the file cannot be opened");
      }
      engine::serial::DecodeResult decoded =
          engine::serial::Decode(Bytes(*text), EncodingOf(format));
      if (!decoded) {
        // Moved out of the way because the next Write would replace it. The throw only reaches the
        // catch below, so reading goes on with the backup. A file that could not be opened is left
        // in place.
        const std::filesystem::path aside = AsidePath(".unreadable");
        std::error_code renameError;
        std::filesystem::rename(path, aside, renameError);
        throw std::runtime_error(path.string() + ": " + decoded.error +
                                 (renameError ? "" : "; the file is kept as " + aside.filename().string()));
      }
      saveData = std::move(*decoded.dictionary);
      engine::Log::Info("Loading from local...");
    } catch (const std::exception& error) {
      engine::Log::Warning("Reading error: {}", error.what());
    }
  }
  // A file that decodes to no entries also leads here, not just a missing or unreadable one.
  if (saveData.Empty() && HasBackup()) {
    const std::string key = SavePrefsBackupKey();
    const std::string text = engine::Prefs::GetString(key);
    // Text that is not Base64 becomes a failed DecodeResult, so both kinds of damage share the
    // error branch below.
    const auto bytes = engine::serial::DecodeBase64(text);
    engine::serial::DecodeResult decoded =
        bytes ? engine::serial::Decode(*bytes, EncodingOf(format))
              : engine::serial::DecodeResult{std::nullopt, "the text is not Base64"};
    if (decoded) {
      saveData = std::move(*decoded.dictionary);
      engine::Log::Warning("Save data is read from the backup in the stored preferences ({})", key);
    } else {
      // Kept in a file of its own; the preference is dropped so that the next write
      // replaces it with a sound backup.
      const std::filesystem::path aside = AsidePath(".backup.unreadable");
      std::string error;
      const bool kept = engine::AtomicFile::Write(aside, text, &error);
      // The preference is dropped only once its text is in the file, so a failed write leaves the
      // one copy where it was.
      if (kept) {
        engine::Prefs::DeleteKey(key);
      }
      engine::Log::Warning(
          "Reading error: the backup in the stored preferences ({}): {}; {}", key, decoded.error,
          kept ? "it is kept as " + aside.string() : "it stays in the preferences (" + error + ")");
    }
  }
  if (saveData.Empty()) {
    // While this is set, Load registers an object but returns before touching its fields or
    // calling PostLoad.
    isFirstRun = true;
    saveData = SaveData{};
    engine::Log::Info("First run...");
  }
  PrepareWrite();
}

const SaveSystem::WriteTargets& SaveSystem::Targets() {
  const std::filesystem::path& data = engine::Application::persistentDataPath();
  // Native strings are compared so that an unchanged target costs no path building. The returned
  // reference shows new values after a later call that finds a change.
  if (targets.dataPath.native() != data.native() || targets.productName != engine::Application::productName()) {
    targets.dataPath = data;
    targets.productName = engine::Application::productName();
    targets.saveFile = SaveFullPath();
    targets.directory = GetDirectWriteablePath({});
    targets.backupKey = SavePrefsBackupKey();
  }
  return targets;
}

// Encoding comes before any file is touched, so an encoding error leaves through here with nothing
// replaced. The save file is queued first, then the direct-writable files, and the backup text is
// stored last.
void SaveSystem::Write() {
  const WriteTargets& to = Targets();
  engine::FileWriter* writer = engine::FileWriter::Current();
  pendingWrites.clear();
  pendingWrites.push_back(writer != nullptr ? writer->Spare(to.saveFile) : engine::FileWrite{.path = to.saveFile});
  // This reference is valid only until the next push_back below, which may move the elements.
  engine::FileWrite& file = pendingWrites.back();
  encoder.Encode(saveData, EncodingOf(DataFormat()), file.bytes);
  // Must happen before the writes are handed over, since the writer takes the bytes by move.
  engine::serial::EncodeBase64(Bytes(file.bytes), backupText);
  file.failureLevel = engine::LogLevel::Warning;
  file.failurePrefix = WRITING_ERROR;
  // A spare write may still carry the message PrepareWrite gave it. It is cleared here because the
  // message belongs on the last queued write, which need not be this one.
  file.doneMessage.clear();
  bool written = true;
  const auto fail = [&](const std::string& error) {
    engine::Log::Warning("{}{}", WRITING_ERROR, error);
    written = false;
  };
  std::error_code directoryError;
  // Only the direct-writable files are skipped then. The save file stays queued and the backup is
  // still stored, but the saved line is not logged.
  if (IsSymbolicLink(to.directory)) {
    fail(to.directory.string() + " is a symbolic link; the direct-writable files are not written");
  } else if (!std::filesystem::is_directory(to.directory, directoryError) && !engine::AtomicFile::MakeDirectory(to.directory, directoryError)) {
    fail("cannot create " + to.directory.string() + ": " + directoryError.message());
  } else {
    for (const auto& [key, value] : directWritableSaveData) {
      const std::filesystem::path path = GetDirectWriteablePath(key);
      try {
        // GetByteArray returns a temporary that Text only views. The string copies it before the
        // full expression ends.
        pendingWrites.push_back({.path = path, .bytes = std::string(Text(value->GetByteArray())),
                                 .failureLevel = engine::LogLevel::Warning, .failurePrefix = WRITING_ERROR});
      } catch (const std::exception& error) {
        fail(path.string() + ": " + error.what());
      }
    }
  }
  // The files are replaced in this order on the writer's worker when the engine runs one (it
  // logs failures with the same text, and the saved line once all of them succeeded), else at
  // once. One write failing (or throwing) stops none of the others.
  if (writer != nullptr) {
    // With a save file and two direct-writable files, the third write carries the message. With
    // none, it is the save file itself.
    if (written) pendingWrites.back().doneMessage = SAVED;
    for (engine::FileWrite& write : pendingWrites) writer->Write(std::move(write));
  } else {
    for (const engine::FileWrite& write : pendingWrites) {
      try {
        // A write can fail by returning false or by throwing. Both are handled inside the loop, so
        // the next file still gets its turn.
        std::string error;
        if (!engine::AtomicFile::Write(write.path, write.bytes, &error)) fail(error);
      } catch (const std::exception& error) {
        fail(write.path.string() + ": " + error.what());
      }
    }
    if (written) engine::Log::Info("{}", SAVED);
  }
  pendingWrites.clear();
  // Stored even when a file failed. The callers flush the preferences afterwards.
  engine::Prefs::SetString(to.backupKey, backupText);
}

void SaveSystem::PrepareWrite() {
  engine::FileWriter* writer = engine::FileWriter::Current();
  // Without a writer there is no buffer to keep, and Write builds its own each time.
  if (writer == nullptr) return;
  const WriteTargets& to = Targets();
  engine::FileWrite file = writer->Spare(to.saveFile);
  try {
    encoder.Encode(saveData, EncodingOf(DataFormat()), file.bytes);
  } catch (const engine::serial::EncodeError&) {
    return;  // the save that meets it reports it
  }
  engine::serial::EncodeBase64(Bytes(file.bytes), backupText);
  // Room for the data to grow a little (counts gaining digits) before a save needs more.
  const std::size_t headroom = file.bytes.size() / 4 + 64;
  file.bytes.reserve(file.bytes.size() + headroom);
  backupText.reserve(backupText.size() + headroom * 4 / 3 + 4);
  file.failurePrefix = WRITING_ERROR;
  file.doneMessage = SAVED;
  writer->Keep(std::move(file));
  // One place for each direct-writable file and one for the save file.
  pendingWrites.reserve(directWritableSaveData.size() + 1);
  engine::Prefs::Reserve(to.backupKey, backupText.capacity());
}

void SaveSystem::SaveAll() {
  auto& list = savables();
  // Walks by index and reads the size each time, because an object's Save may register others, and
  // a growing vector would invalidate iterators. LoadAll does the same for Load.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].IsAlive()) {
      list[i].savable->Save();
    }
  }
}

void SaveSystem::LoadAll() {
  auto& list = savables();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].IsAlive()) {
      list[i].savable->Load();
    }
  }
}

void SaveSystem::Initialize() {
  BaseSystem<SaveSystem>::Initialize();
  // Temporaries of writes a crash or a kill interrupted; the files they were to replace
  // are whole.
  engine::AtomicFile::RemoveStaleTemporaries(SavePath());
  // Cleaning through a link would delete files outside the save directory.
  if (!IsSymbolicLink(GetDirectWriteablePath({}))) {
    engine::AtomicFile::RemoveStaleTemporaries(GetDirectWriteablePath({}));
  }
  StartHibritSaveCoroutine();
}

void SaveSystem::StartHibritSaveCoroutine() {
  if (!hibritSave) {
    return;
  }
  // The running routine is stopped first so that two never save side by side. A restart also
  // begins the wait anew.
  if (hibritSaveCoroutine) {
    StopRoutine(hibritSaveCoroutine);
  }
  hibritSaveCoroutine = StartRoutine(HibritSaveCoroutine());
}

engine::Routine SaveSystem::HibritSaveCoroutine() {
  for (;;) {
    // The wait comes first, so the first periodic save happens 90 seconds of game time after the
    // start, not at once.
    co_await engine::WaitForSeconds{static_cast<float>(HIBRIT_SAVE_DURATION)};
    // Only the encoding happens here; the files are written by the writer's worker.
    SaveAll();
    Write();
    engine::Prefs::SaveInBackground();
  }
}

void SaveSystem::OnApplicationPause(bool pauseStatus) {
  // The engine does not catch what its callbacks throw: an encoding failure ends the save
  // here, reported, and leaves the file and the backup as they were.
  try {
    // SaveAll must precede Write, as it copies the objects' fields into the dictionary that Write
    // encodes. If it throws, nothing is written. The preferences are flushed with Save rather than
    // in the background, since a paused application may be killed.
    if (pauseStatus) {
      SaveAll();
      Write();
      engine::Prefs::Save();
    } else if (isSessionFirstRead) {
      // The first resume of a session only clears the flag and reloads nothing. Later ones read
      // the stored data again and push it into every living registered object, replacing what
      // their saved fields held.
      isSessionFirstRead = false;
    } else {
      Read();
      LoadAll();
      StartHibritSaveCoroutine();
    }
  } catch (const std::exception& error) {
    engine::Log::Error("Save data could not be {}: {}", pauseStatus ? "saved" : "loaded",
                       error.what());
  }
}

// Removes files only. The dictionary in memory and the backup stay, so a later Write creates the
// file again and a Read without it falls back to the backup.
void SaveSystem::DeleteSave() {
  if (!HasSave()) {
    return;
  }
  const std::string path = SaveFullPath().string();
  try {
    // The direct-writable files go first. If removing them throws, the save file is not reached
    // and the warning is logged.
    if (std::filesystem::exists(GetDirectWriteablePath({}))) {
      std::filesystem::remove_all(GetDirectWriteablePath({}));
    }
    std::filesystem::remove(SaveFullPath());
  } catch (const std::exception& error) {
    engine::Log::Warning("Deleting error: {} - {}", path, error.what());
  }
  // Asks the disk again, because a failure above was caught and only logged.
  if (!HasSave()) {
    engine::Log::Warning("Save deleted successfully: {}", path);
  }
}

void SaveSystem::DeleteBackup() {
  if (!HasBackup()) {
    return;
  }
  engine::Prefs::DeleteKey(SavePrefsBackupKey());
  // Flushed at once, so the deletion does not wait for the next periodic save.
  engine::Prefs::Save();
  if (!HasBackup()) {
    engine::Log::Warning("Backup deleted successfully: {}", SavePrefsBackupKey());
  }
}

}  // namespace OrvelGames::Systems
