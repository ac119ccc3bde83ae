// QualitySettings: the named quality levels and which one is in use. Each level says
// what it changes in the renderer; a RenderDevice applies the current one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct QualityLevel {
  std::string name;
  int msaaSamples = 1;          // samples per pixel; 1 turns multisampling off
  bool shadows = false;         // shadow map for the directional light
  int shadowMapSize = 1024;     // texels per side
  bool softShadows = false;     // filtered shadow edges
  bool lightingExtras = false;  // specular highlight and rim light
  int vSyncCount = 1;           // 0 presents at once, 1 waits for each refresh
  float renderScale = 1.0f;     // frame resolution over the window's, 0.25..1; lower for fill-bound machines
  // On a software renderer, which pays for every sample: one sample and an edge-smoothing
  // pass after the scene instead of multisampling.
  bool softwareEdgeFilter = false;
};

class QualitySettings {
 public:
  // "Low", "Medium", "High", starting at "High".
  QualitySettings();

  static std::vector<QualityLevel> DefaultLevels();

  const std::vector<QualityLevel>& Levels() const { return levels; }
  std::vector<std::string> Names() const;
  int GetQualityLevel() const { return current; }
  const QualityLevel& Current() const { return levels[static_cast<std::size_t>(current)]; }

  // Both return false and change nothing for an index out of range or an unknown name.
  // A level above the ceiling is lowered to it (and said so in the log); after Choose they
  // keep the player's level and return true for a known one.
  bool SetQualityLevel(int index);
  bool SetQualityLevel(std::string_view levelName);

  // The highest level settings may ask for, and why ("the software renderer llvmpipe"),
  // for a machine that cannot draw more smoothly; the current level comes down to it.
  void SetCeiling(int index, std::string reason);
  std::optional<int> Ceiling() const { return ceiling; }

  // The player's own choice (the command line's), kept over settings and any ceiling.
  // False and nothing changed for an unknown name.
  bool Choose(std::string_view levelName);
  bool Chosen() const { return chosen; }

 private:
  void Use(int index);

  std::vector<QualityLevel> levels;
  int current = 0;
  std::optional<int> ceiling;
  std::string ceilingReason;
  int lastLowered = -1;  // the level last lowered, said once in the log
  bool chosen = false;
};

}  // namespace engine
