// VehicleBody: the bending bodies of block and rigged vehicles — a spline from the tail's
// back through every block's centre to the head's front, and the body it bends: its shell
// bent and its wheels and lights carried along. Block vehicles bend theirs with a
// SplineMeshDeformer; the rigged vehicle's is skinned to a BoneChain on its bending spline.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/deform/BoneChain.hpp"
#include "engine/deform/SplineMeshDeformer.hpp"
#include "engine/spline/Spline.hpp"

namespace content::templates {

// A spline on `object` through the body of a vehicle `length` blocks long (rear end first,
// the head's centre at index `length`, the front last), and under it the body with its
// deformer, not yet bound: the caller may add pieces first. The paint is the deformer's last
// renderer and the last renderer in the hierarchy, as a vehicle paints its last renderer.
engine::SplineMeshDeformer* BuildBendingBody(engine::GameObject& object, int length);

// The same spline and body on `object`, the body skinned to a bound chain of bones along the
// spline, its wheels, lights and trims riding their nearest bones. The paint is the chain's
// last renderer and the last renderer in the hierarchy.
engine::BoneChain* BuildBonedBody(engine::GameObject& object, int length);

}  // namespace content::templates
