// Prefs: small stored preferences (strings and numbers by key) in "prefs.json" under the
// persistent data directory. Changes stay in memory until Save(), which replaces the file
// atomically. A malformed file is reported, kept aside as "prefs.json.unreadable", and the
// run continues with no preferences.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int fallback = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the preferences to disk, after every file write queued before it; false when a
  // write failed (each failure is logged).
  static bool Save();
  // Hands the preferences, as they are now, to the file writer's worker and returns at once.
  static void SaveInBackground();
  // Makes room for a string of `length` bytes under `key` (when it holds one) and for the
  // next write of the preferences with it, so that setting such a text and saving allocate
  // nothing.
  static void Reserve(std::string_view key, std::size_t length);
  // Forgets what is in memory; the next access reads the file again.
  static void Reload();

 private:
  static bool Queue(bool wait);
};

}  // namespace engine
