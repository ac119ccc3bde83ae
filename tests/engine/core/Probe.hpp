// Probe components that record the lifecycle calls they receive, in order.
#pragma once

#include "engine/core/Component.hpp"

#include <string>
#include <vector>

namespace engine::testing {

// Probes append "label.Call" entries to one list shared by all instances and all values of Order,
// so the order of calls can be compared across objects. The list lives as long as the process, so
// a test has to clear it before relying on its contents.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

template <int Order>
class ProbeOf : public Component {
 public:
  static constexpr int ExecutionOrder = Order;
  explicit ProbeOf(std::string label = "p") : label(std::move(label)) {}

  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  // The flag becomes part of the entry, so pausing and resuming can be told apart.
  void OnApplicationPause(bool paused) override { Record(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationQuit() override { Record("Quit"); }

  std::string label;

 private:
  void Record(const char* what) { Calls().push_back(label + "." + what); }
};

using Probe = ProbeOf<0>;

}  // namespace engine::testing
