// Keyboard: which keys are held, and which went down or up this frame, from the platform's
// key events (step 1 of the frame). Repeated downs of a held key (auto-repeat) are not new
// presses. It exists from first use; keys pressed before that are not seen.
#pragma once

#include "engine/core/KeyCode.hpp"
#include "engine/core/Platform.hpp"
#include "engine/core/Subsystem.hpp"

#include <bitset>
#include <cstddef>

namespace engine {

class Keyboard final : public Subsystem {
 public:
  static Keyboard& Instance();

  // Held now.
  static bool GetKey(KeyCode key) { return Test(Instance().held, key); }
  // Went down this frame.
  static bool GetKeyDown(KeyCode key) { return Test(Instance().pressed, key); }
  // Went up this frame.
  static bool GetKeyUp(KeyCode key) { return Test(Instance().released, key); }

  void OnPlatformEvents(const PlatformEvents& events) override;

 private:
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  static bool Valid(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
  static bool Test(const std::bitset<kKeys>& set, KeyCode key) {
    return Valid(key) && set.test(static_cast<std::size_t>(key));
  }

  std::bitset<kKeys> held;
  std::bitset<kKeys> pressed;
  std::bitset<kKeys> released;
};

}  // namespace engine
