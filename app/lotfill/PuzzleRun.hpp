// PuzzleRun: the headless play of one level file, optionally with a replay, ending with
// the line "result: won|not-won frames=F progress=P".
#pragma once

#include <string>

namespace lotfill {

struct PuzzleRunOptions {
  std::string level;
  std::string replay;  // empty: no swipes
  double fps = 60.0;
  long long frames = 0;  // frame budget; 0 picks one from the replay's length
  bool trace = false;    // print the vehicles after every swipe
  bool solve = false;    // print "solution: N swipes" and the swipes, or "solution: none"
  bool hint = false;     // after the replay, print "hint: (x, y) Direction" or why there is none
};

// Exit code: 0 for a well-formed run (won or not), 2 for a malformed level or replay file.
int RunPuzzle(const PuzzleRunOptions& options);

}  // namespace lotfill
