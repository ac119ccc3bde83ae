// SaveSystem: the game's whole persisted state. One dictionary of typed values lives in
// memory, is written whole to "Save.dat" in the persistent data directory (replaced
// atomically) and, as Base64 text of the same bytes, to the stored preference
// "<productName>_BACKUP". Direct-writable values (images) go to one file each under
// "DirectPath". Systems bind their fields to keys with SavedAs lists; everything is saved
// every 90 seconds of game time and whenever the application goes to the background.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/FileWriter.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/serial/Dictionary.hpp"
#include "engine/serial/DictionaryEncoder.hpp"
#include "game/core/BaseSystem.hpp"
#include "game/persistence/IDirectWritable.hpp"
#include "game/persistence/ISavable.hpp"
#include "game/persistence/SaveFormat.hpp"
#include "game/persistence/SavedAs.hpp"
#include "game/util/TypeName.hpp"

namespace OrvelGames::Systems {

class SaveSystem : public BaseSystem<SaveSystem> {
 public:
  static constexpr int ExecutionOrder = -998;
  static constexpr int HIBRIT_SAVE_DURATION = 90;  // seconds of game time between two saves

  using SaveData = engine::serial::Dictionary;

  static std::filesystem::path SavePath();
  static std::string SaveFileNameWithExtention() { return "Save.dat"; }
  static std::filesystem::path SaveFullPath();
  static std::string SavePrefsBackupKey();
  // The "DirectPath" directory for an empty key, else the key's file in it (key + ".dat").
  static std::filesystem::path GetDirectWriteablePath(std::string_view key);
  static bool HasSave();
  static bool HasBackup();
  // Whether a direct-writable key names a file inside "DirectPath": no path separator, no
  // NUL, not "." or "..", and short enough for a file name with its extension.
  static bool IsDirectWritableKey(std::string_view key);
  static constexpr std::size_t MAX_FILE_NAME_LENGTH = 255;  // bytes, the usual file system limit

  SaveFormat DataFormat() const;
  bool IsFirstRun() const { return isFirstRun; }

  // Replaces the data with the file's, else the backup's; with neither it is a first run.
  void Read();
  // Encodes the data (an encoding failure throws and leaves the file and the backup as
  // they were), writes the file and each direct-writable file, then stores the backup
  // text. Each writing error is logged and stops no other write; the stored preferences
  // are not flushed.
  void Write();
  void LoadAll();
  void SaveAll();

  template <engine::serial::Encodable V>
  void Set(std::string_view key, const V& value);
  template <DirectWritable V>
  void Set(std::string_view key, std::shared_ptr<V> value);
  // Set, only when the save data has no entry for the key.
  template <class V>
  void SetDefault(std::string_view key, const V& value);
  // The stored value, or defaultValue when the key is absent. A value stored as another
  // type throws engine::serial::InvalidCast.
  template <engine::serial::Encodable V>
  V Get(std::string_view key, V defaultValue) const;
  // The value held in memory, else one rebuilt from its file; false when there is neither.
  template <DirectWritable V>
  bool TryGetDirectWritable(std::string_view key, std::shared_ptr<V>& value);

  using BaseSystem<SaveSystem>::Load;
  using BaseSystem<SaveSystem>::Save;
  template <class T>
  void Load(T* target);
  template <class T>
  void Save(T* source);
  template <class T>
  void SaveDefaults(T* source);

  void Initialize() override;
  void StartHibritSaveCoroutine();
  void OnApplicationPause(bool pauseStatus) override;

  static void DeleteSave();
  static void DeleteBackup();

 private:
  // Every object passed to Load, Save or SaveDefaults, once, in order of registration.
  // Engine objects are held through Refs, so a destroyed system drops out of the walks;
  // any other savable must outlive the save system.
  struct Savable {
    ISavable* savable;
    engine::Ref<engine::Object> object;
    bool isObject;

    bool IsAlive() const { return !isObject || object; }
  };
  static std::vector<Savable>& savables();
  // Whether the file is a regular one in a real "DirectPath" directory, neither of them a
  // symbolic link.
  static bool IsStoredDirectWritableFile(const std::filesystem::path& path);
  static void AddSavable(ISavable* savable);

  // Where a save goes, worked out again only when the data directory or the product changes.
  struct WriteTargets {
    std::filesystem::path dataPath;
    std::string productName;
    std::filesystem::path saveFile;
    std::filesystem::path directory;
    std::string backupKey;
  };
  const WriteTargets& Targets();
  // Sizes what a save fills (the encoder's document, the file's buffer, the backup text and
  // the preferences' room for it) for the data as it stands, with some headroom, so that the
  // periodic save allocates nothing until the data gains a key.
  void PrepareWrite();

  engine::Routine HibritSaveCoroutine();
  static std::string UpperCaseName(std::string name);
  void WarnUnreadableValue(std::string_view key, const std::exception& error) const;

  template <class T, class F>
  static void ForEachSavedField(F&& f) {
    if constexpr (HasSavedFields<T>) {
      std::apply([&](const auto&... field) { (f(field), ...); }, T::SavedFields());
    }
  }

  SaveData saveData;
  // Stored values a field could not read, by key, with the value the field kept instead:
  // while the field still holds that value, saving keeps the stored one as it was.
  std::map<std::string, engine::serial::Value, std::less<>> unreadableFields;
  std::map<std::string, std::shared_ptr<IDirectWritable>, std::less<>> directWritableSaveData;
  WriteTargets targets;
  engine::serial::DictionaryEncoder encoder;
  std::string backupText;
  std::vector<engine::FileWrite> pendingWrites;
  bool isFirstRun = false;
  bool isSessionFirstRead = true;
  bool hibritSave = true;
  engine::RoutineHandle hibritSaveCoroutine;
};

template <engine::serial::Encodable V>
void SaveSystem::Set(std::string_view key, const V& value) {
  if (key.empty()) {
    engine::Log::Warning("Key is null or empty");
    return;
  }
  const bool added = !saveData.Contains(key);
  if (!saveData.Assign(key, value)) {
    engine::Log::Warning("Value is null");
  } else if (added) {
    PrepareWrite();
  }
}

template <DirectWritable V>
void SaveSystem::Set(std::string_view key, std::shared_ptr<V> value) {
  if (key.empty()) {
    engine::Log::Warning("Key is null or empty");
    return;
  }
  if (!value) {
    engine::Log::Warning("Value is null");
    return;
  }
  if (!IsDirectWritableKey(key)) {
    engine::Log::Warning("Key '{}' cannot name a file in DirectPath; nothing stored", key);
    return;
  }
  directWritableSaveData.insert_or_assign(std::string(key), std::move(value));
}

template <class V>
void SaveSystem::SetDefault(std::string_view key, const V& value) {
  if (!saveData.Contains(key)) {
    Set(key, value);
  }
}

template <engine::serial::Encodable V>
V SaveSystem::Get(std::string_view key, V defaultValue) const {
  if (key.empty()) {
    engine::Log::Warning("Key is null or empty. Returning default value for requested type.");
    return defaultValue;
  }
  return saveData.Get<V>(key, std::move(defaultValue));
}

template <DirectWritable V>
bool SaveSystem::TryGetDirectWritable(std::string_view key, std::shared_ptr<V>& value) {
  value = std::make_shared<V>();
  if (const auto held = directWritableSaveData.find(key); held != directWritableSaveData.end()) {
    auto typed = std::dynamic_pointer_cast<V>(held->second);
    if (!typed) {
      throw engine::serial::InvalidCast("\"" + std::string(key) + "\" holds another type than " +
                                        Utilities::FullTypeName<V>());
    }
    value = std::move(typed);
    return true;
  }
  if (!IsDirectWritableKey(key)) {
    if (!key.empty()) {
      engine::Log::Warning("Key '{}' cannot name a file in DirectPath; nothing read", key);
    }
    return false;
  }
  const std::filesystem::path path = GetDirectWriteablePath(key);
  if (!IsStoredDirectWritableFile(path)) {
    return false;
  }
  const auto bytes = engine::AtomicFile::Read(path);
  if (!bytes || bytes->empty()) {
    return false;
  }
  value->SetWritable(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  return true;
}

template <class T>
void SaveSystem::Load(T* target) {
  if (target == nullptr) {
    engine::Log::Warning("Loading error: {} is null.", Utilities::FullTypeName<T>());
    return;
  }
  AddSavable(target);
  if (isFirstRun) {
    return;
  }
  if (saveData.Empty()) {
    if constexpr (!std::is_same_v<T, SaveSystem>) {
      engine::Log::Warning("Loading error: Save data is null, trying to read from disk.");
    }
    Read();
  }
  if (saveData.Empty()) {
    engine::Log::Warning("Loading error: Save data is empty, nothing to load.");
    return;
  }
  ForEachSavedField<T>([&](const auto& field) {
    using Field = std::remove_cvref_t<decltype(target->*field.member)>;
    if constexpr (engine::serial::Encodable<Field>) {
      if (const engine::serial::Value* stored = saveData.Find(field.Key)) {
        try {
          target->*field.member = stored->Get<Field>();
          if (const auto kept = unreadableFields.find(field.Key); kept != unreadableFields.end()) {
            unreadableFields.erase(kept);
          }
        } catch (const engine::serial::InvalidCast& error) {
          WarnUnreadableValue(field.Key, error);
          unreadableFields.insert_or_assign(std::string(field.Key),
                                            engine::serial::Value::From(target->*field.member));
        }
      }
    }
  });
  target->PostLoad();
}

template <class T>
void SaveSystem::Save(T* source) {
  if (source == nullptr) {
    engine::Log::Warning("Saving error: {} is null.", UpperCaseName(Utilities::FullTypeName<T>()));
    return;
  }
  AddSavable(source);
  source->PreSave();
  ForEachSavedField<T>([&](const auto& field) {
    if (const auto kept = unreadableFields.find(field.Key); kept != unreadableFields.end()) {
      if (engine::serial::Value::From(source->*field.member) == kept->second) {
        return;
      }
      unreadableFields.erase(kept);
    }
    Set(field.Key, source->*field.member);
  });
}

template <class T>
void SaveSystem::SaveDefaults(T* source) {
  if (source == nullptr) {
    engine::Log::Warning("Saving defaults error: {} is null.",
                         UpperCaseName(Utilities::FullTypeName<T>()));
    return;
  }
  AddSavable(source);
  if (saveData.Empty()) {
    Read();
  }
  ForEachSavedField<T>([&](const auto& field) { SetDefault(field.Key, source->*field.member); });
}

}  // namespace OrvelGames::Systems
