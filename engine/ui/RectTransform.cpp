// RectTransform layout math and the queries built on it.
#include "engine/ui/RectTransform.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

#include <typeinfo>
#include <vector>

namespace engine {
namespace {

// Changes whenever a RectTransform is created or destroyed, so cached parent links can tell
// that the answer of a search may have changed.
std::uint64_t rectStamp = 1;

}  // namespace

// Computes rectangles from anchors, pivot and size, and keeps each Transform's local x, y in step
// with them. Setters store a value, then place this rectangle and its descendants; Sync reconciles
// one rectangle with its Transform, using `written` to tell layout's own writes from moves made
// elsewhere. World and screen queries first run PlaceChain from the root down, since an ancestor's
// placement may be out of date. The stamp raised here invalidates every cached parent link.
RectTransform::RectTransform() { ++rectStamp; }

RectTransform::~RectTransform() { ++rectStamp; }

// Find skips a component marked destroyed even while it is still in the object's list, so links
// must be searched again from this point.
void RectTransform::OnDestroy() { ++rectStamp; }

RectTransform& RectTransform::Of(GameObject& object) {
  if (RectTransform* existing = Find(object)) return *existing;
  return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::Find(const GameObject& object) {
  for (const auto& c : object.GetAllComponents()) {
    // The exact type comparison is enough because the class is final.
    if (typeid(*c) == typeid(RectTransform) && !c->IsDestroyed()) return static_cast<RectTransform*>(c.get());
  }
  return nullptr;
}

RectTransform& RectTransform::Create(std::string name, RectTransform* parent) {
  GameObject* object = GameObject::Create(std::move(name), parent != nullptr ? &parent->transform() : nullptr);
  return *object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parentTransform = transform().parent();
  // A null result is cached too; the stamp is what reveals a RectTransform added to the same
  // parent later.
  if (parentTransform != cachedParentTransform || cachedStamp != rectStamp ||
      (cachedParentRect != nullptr && cachedParentRect->IsDestroyed())) {
    cachedParentTransform = parentTransform;
    cachedStamp = rectStamp;
    cachedParentRect = parentTransform != nullptr ? Find(parentTransform->gameObject()) : nullptr;
  }
  return cachedParentRect;
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (const RectTransform* r = this; r != nullptr; r = r->parentRect()) {
    // The walk goes on after a match, so the outermost enabled canvas wins over nested ones.
    if (r->ownCanvas != nullptr && r->ownCanvas->isActiveAndEnabled()) found = r->ownCanvas;
  }
  return found;
}

Rect RectTransform::RectIn(const Rect& parent) const {
  const Vector2 lo = parent.position() + minAnchor * parent.size();
  const Vector2 hi = parent.position() + maxAnchor * parent.size();
  // Size is the anchors' box plus the size delta. In a parent 400 wide, anchors 0 and 1 with a
  // delta of -20 give 380, and a centred pivot puts x at -190.
  const Vector2 size = hi - lo + extraSize;
  return {-pivotPoint.x * size.x, -pivotPoint.y * size.y, size.x, size.y};
}

Vector2 RectTransform::ReferenceIn(const Rect& parent) const {
  const Vector2 lo = parent.position() + minAnchor * parent.size();
  const Vector2 hi = parent.position() + maxAnchor * parent.size();
  return lo + (hi - lo) * pivotPoint;
}

Rect RectTransform::ParentRectValue() const {
  const RectTransform* parent = parentRect();
  return parent != nullptr ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
  // An active root canvas sets its own size; any other rectangle is resolved recursively through
  // its parents.
  if (IsCanvasRoot()) return ownCanvas->rectInUnits();
  return RectIn(ParentRectValue());
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector2 local(transform().localPosition());
  if (!placed) return local;
  // The Transform was moved since the last layout: report the position that move implies, without
  // storing it. Sync does the storing.
  if (local != written) return local - ReferenceIn(ParentRectValue());
  return anchored;
}

Vector3 RectTransform::anchoredPosition3D() const {
  return {anchoredPosition(), transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
  SetAnchoredPosition3D({value, transform().localPosition().z});
}

void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
  anchored = Vector2(value);
  placed = true;
  // `written` must equal exactly what the Transform receives, or the next Sync would take this for
  // an outside move.
  written = ReferenceIn(ParentRectValue()) + anchored;
  transform().SetLocalPosition({written, value.z});
}

void RectTransform::Sync(const Rect& parent) {
  const Vector3 local = transform().localPosition();
  const Vector2 localXY(local);
  const Vector2 reference = ReferenceIn(parent);
  if (!placed) {
    anchored = localXY;
    placed = true;
  } else if (localXY != written) {
    // Moved through the Transform: keep where it is.
    anchored = localXY - reference;
    written = localXY;
    return;
  }
  const Vector2 target = reference + anchored;
  if (target != localXY) transform().SetLocalPosition({target, local.z});
  written = target;
}

bool RectTransform::IsCanvasRoot() const {
  return ownCanvas != nullptr && ownCanvas->isActiveAndEnabled() && ownCanvas->isRootCanvas();
}

void RectTransform::Relayout() {
  // A root canvas is not placed against a parent; only its children need placing.
  if (!IsCanvasRoot()) Sync(ParentRectValue());
  RelayoutChildren(rect());
}

void RectTransform::PlaceChain() {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r != nullptr; r = r->parentRect()) chain.push_back(r);
  Rect parent{};
  // Collected from this rectangle upwards, so walked in reverse: each parent's rectangle must be
  // known before its child is placed. Siblings and descendants are not touched.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    RectTransform* r = *it;
    if (r->IsCanvasRoot()) {
      r->ownCanvas->ApplyRootPose();
      parent = r->ownCanvas->rectInUnits();
    } else {
      r->Sync(parent);
      parent = r->RectIn(parent);
    }
  }
}

void RectTransform::RelayoutChildren(const Rect& own) {
  for (const Transform* child : transform().GetChildren()) {
    RectTransform* r = Find(child->gameObject());
    // A child without a RectTransform ends the walk for its whole subtree, matching parentRect,
    // which looks only at the immediate parent.
    if (r == nullptr) continue;
    r->Sync(own);
    // Passing the rectangle down saves each child from resolving its ancestors again.
    r->RelayoutChildren(r->RectIn(own));
  }
}

void RectTransform::SetAnchorMin(const Vector2& value) { SetAnchors(value, maxAnchor); }

void RectTransform::SetAnchorMax(const Vector2& value) { SetAnchors(minAnchor, value); }

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  minAnchor = min;
  maxAnchor = max;
  // The anchored position is kept, so the rectangle moves with its new reference point.
  Relayout();
}

void RectTransform::SetPivot(const Vector2& value) {
  pivotPoint = value;
  Relayout();
}

void RectTransform::SetSizeDelta(const Vector2& value) {
  extraSize = value;
  Relayout();
}

Vector2 RectTransform::offsetMin() const {
  const Rect parent = ParentRectValue();
  const Vector2 lo = parent.position() + minAnchor * parent.size();
  const Rect own = RectIn(parent);
  // Reference plus anchored position is the pivot in the parent's units; adding the own corner
  // gives the edge. For the 380 wide example in a parent spanning -200 to 200, this is 0 - 190 +
  // 200 = 10, and offsetMax gives -10.
  return ReferenceIn(parent) + anchoredPosition() + own.position() - lo;
}

Vector2 RectTransform::offsetMax() const {
  const Rect parent = ParentRectValue();
  const Vector2 hi = parent.position() + maxAnchor * parent.size();
  const Rect own = RectIn(parent);
  return ReferenceIn(parent) + anchoredPosition() + own.position() + own.size() - hi;
}

// Reading the opposite offset first holds that edge still, so the rectangle is resized rather than
// moved.
void RectTransform::SetOffsetMin(const Vector2& value) { SetOffsets(value, offsetMax()); }

void RectTransform::SetOffsetMax(const Vector2& value) { SetOffsets(offsetMin(), value); }

void RectTransform::SetOffsets(const Vector2& min, const Vector2& max) {
  const Rect parent = ParentRectValue();
  const Vector2 lo = parent.position() + minAnchor * parent.size();
  const Vector2 hi = parent.position() + maxAnchor * parent.size();
  const Vector2 lower = lo + min;
  const Vector2 upper = hi + max;
  const Vector2 size = upper - lower;
  extraSize = size - (hi - lo);
  // Puts the pivot at its fraction of the new box. This call places only this rectangle, so the
  // children are laid out separately afterwards, once the new size is in effect.
  SetAnchoredPosition(lower + pivotPoint * size - ReferenceIn(parent));
  RelayoutChildren(rect());
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.x, r.y, 0.0f), Vector3(r.x, r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
          Vector3(r.xMax(), r.y, 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  // Must precede TransformPoint, which reads the Transforms that this updates.
  PlaceChain();
  std::array<Vector3, 4> corners = GetLocalCorners();
  for (Vector3& c : corners) c = transform().TransformPoint(c);
  return corners;
}

bool RectTransform::LocalToScreen(ScreenMapping& out) const {
  const Canvas* root = canvas();
  if (root == nullptr) return false;
  out = ScreenMapping::From(root->WorldToScreenMatrix() * transform().localToWorldMatrix());
  return true;
}

bool RectTransform::GetScreenCorners(std::array<Vector2, 4>& out) {
  PlaceChain();
  ScreenMapping mapping;
  return LocalToScreen(mapping) && mapping.Corners(rect(), out);
}

Rect RectTransform::GetScreenRect() {
  std::array<Vector2, 4> corners;
  if (!GetScreenCorners(corners)) return {};
  Vector2 lo = corners[0];
  Vector2 hi = corners[0];
  // A rotated rectangle yields the axis-aligned box around its corners, which is larger than the
  // rectangle itself.
  for (const Vector2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screen, Vector2& local) {
  PlaceChain();
  ScreenMapping mapping;
  return LocalToScreen(mapping) && mapping.Unmap(screen, local);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) {
  std::array<Vector2, 4> corners;
  // Tests the projected corners themselves rather than the bounds from GetScreenRect, so rotation
  // is respected.
  return GetScreenCorners(corners) && QuadContains(corners, screen);
}

}  // namespace engine
