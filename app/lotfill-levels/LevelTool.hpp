// LevelTool: the designer's commands of lotfill-levels, each writing its report to `out`
// and returning the process's exit code (0 fine, 1 a check failed, 2 a file could not be read).
#pragma once

#include "content/levels/LevelGenerator.hpp"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace lotfill_levels {

// Every problem with its file, place and text; warnings for unknown keys, queues whose
// vehicles cannot cover the road cells, and cells no vehicle can ever reach.
int Validate(const std::vector<std::filesystem::path>& files, std::ostream& out);
// Minimal swipes and the solution (or the best found on big boards, said so), or "unsolvable".
int SolveLevel(const std::filesystem::path& file, const std::filesystem::path& replayOut, std::ostream& out);
// Solves each level, then plays the solution through the simulation at every frame rate.
int Verify(const std::vector<std::filesystem::path>& files, std::ostream& out);
// Writes NNN.json and NNN.replay.json for `count` levels into `directory`.
int Generate(const content::GeneratorSettings& settings, int count, const std::filesystem::path& directory,
             const std::string& firstId, std::ostream& out);

// Frame rates a verified solution is played at.
inline constexpr double VERIFY_FPS[] = {20.0, 30.0, 60.0, 144.0};

}  // namespace lotfill_levels
