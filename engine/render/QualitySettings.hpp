// QualitySettings: the named quality levels and which one is in use. Each level says
// what it changes in the renderer; a RenderDevice applies the current one.
#pragma once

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
  bool SetQualityLevel(int index);
  bool SetQualityLevel(std::string_view levelName);

 private:
  std::vector<QualityLevel> levels;
  int current = 0;
};

}  // namespace engine
