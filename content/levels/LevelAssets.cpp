// Level files into level assets.
#include "content/levels/LevelAssets.hpp"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelImporter.hpp"
#include "content/levels/LevelList.hpp"
#include "content/scenes/PuzzleScene.hpp"
#include "game/flow/CustomLevelController.hpp"

namespace content {
namespace {

using OrvelGames::Systems::Levels::Data::AllLevels;
using OrvelGames::Systems::Levels::Data::LevelData;

// The assets and what they point at: the templates and the files they came from.
struct Loaded {
  AllLevels levels;
  // A deque leaves its elements in place when push_back grows it, so the LevelController pointers
  // that Read takes stay valid. A vector would move the templates and leave those pointers
  // dangling.
  std::deque<engine::Prefab> templates;
  // Runs parallel to levels.Levels: files[i] is the file Levels[i] was read from, and FileOf
  // relies on that.
  std::vector<std::filesystem::path> files;
};

std::unique_ptr<Loaded>& InUse() {
  static std::unique_ptr<Loaded> loaded;
  return loaded;
}

engine::Vector3 Margin(const std::array<float, 3>& m) { return {m[0], m[1], m[2]}; }

std::unique_ptr<Loaded> Read(const std::vector<std::filesystem::path>& files) {
  auto loaded = std::make_unique<Loaded>();
  for (const std::filesystem::path& file : files) {
    LevelFile level = LevelFile::Read(file);
    // The file's name replaces the id written inside it, and does so before TemplateName uses it:
    // 12.json gives the asset id 12 and the template Levels/12.
    level.id = file.stem().string();
    auto asset = std::make_shared<LevelData>();
    asset->id = level.id;
    asset->levelControllerType.SetName(level.controller);
    asset->TopRightMargin = Margin(level.margins.topRight);
    asset->TopLeftMargin = Margin(level.margins.topLeft);
    asset->BottomRightMargin = Margin(level.margins.bottomRight);
    asset->BottomLeftMargin = Margin(level.margins.bottomLeft);
    // The builder holds its own copy of the level, since it can run after this iteration's
    // variable is gone.
    loaded->templates.push_back(engine::Prefab{LevelImporter::TemplateName(level), [level](engine::GameObject& root) {
                                                  root.AddComponent<OrvelGames::Levels::CustomLevelController>();
                                                  LevelImporter::Build(root, level);
                                                  scenes::BuildLot(root, level);
                                                }});
    asset->LevelController = &loaded->templates.back();
    loaded->levels.Levels.push_back(std::move(asset));
    loaded->files.push_back(file);
  }
  return loaded;
}

}  // namespace

// Read finishes the new set before the assignment, so an exception leaves the old set in place. On
// success the old set is destroyed, which ends references obtained from Current().
void LevelAssets::UseList(const std::filesystem::path& listFile) { InUse() = Read(LevelList::Read(listFile)); }

void LevelAssets::UseLevel(const std::filesystem::path& levelFile) { InUse() = Read({levelFile, levelFile}); }

const AllLevels& LevelAssets::Current() {
  // The first call may load the shipped list here, so it can throw LevelFileError.
  if (!InUse()) UseList(LevelList::ShippedPath());
  return InUse()->levels;
}

// Matches by address, not by id, and loads nothing itself: before a list is in use the result is
// empty.
std::filesystem::path LevelAssets::FileOf(const OrvelGames::Systems::Levels::ILevel* level) {
  const Loaded* loaded = InUse().get();
  if (loaded == nullptr) return {};
  for (std::size_t i = 0; i < loaded->levels.Levels.size(); ++i) {
    if (loaded->levels.Levels[i].get() == level) return loaded->files[i];
  }
  return {};
}

}  // namespace content
