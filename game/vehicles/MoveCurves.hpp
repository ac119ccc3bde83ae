// MoveCurves: the "InputSpline" objects that hold the curves of moves, kept for reuse. A
// move takes one (a scene-root object of that name with a spline) and its completion
// releases it: the object is deactivated and waits, with its points and samples, for the
// next move, instead of being destroyed and built again. Objects it did not make are
// destroyed on release, as before. Curves go with their scene like any object.
#pragma once

#include "engine/spline/Spline.hpp"

namespace OrvelGames::Vehicle {

class MoveCurves {
 public:
  // An active "InputSpline" object at the scene root, with its spline, its storage sized
  // for curves of up to `points` points.
  static engine::Spline& Take(std::size_t points);
  static void Release(engine::Spline& spline);
  // Makes sure a curve of that size waits in the active scene (a level's first move then
  // takes it instead of building one).
  static void Prepare(std::size_t points);
};

}  // namespace OrvelGames::Vehicle
