// The canvas walk: layout, canvas-group accumulation, element list and draw list.
#include "engine/ui/CanvasSystem.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

struct RootKey {
  int overlay = 0;
  float depth = 0.0f;
  int order = 0;
  float nearness = 0.0f;  // minus the plane distance: farther planes first
  int scene = 0;
  std::vector<int> path;  // sibling indices from the scene root down

  // Compares field by field, the first difference deciding. Paths compare like words: {0, 2} comes
  // before {0, 2, 1}, which comes before {1}.
  bool operator<(const RootKey& o) const {
    return std::tie(overlay, depth, order, nearness, scene, path) <
           std::tie(o.overlay, o.depth, o.order, o.nearness, o.scene, o.path);
  }
};

// The canvas's key into `key`, reusing the room of its path.
void KeyOf(const Canvas& canvas, RootKey& key) {
  // Resets every field to its default while the path's storage moves out and back in; clear() then
  // drops the old indices but keeps the capacity.
  key = RootKey{.path = std::move(key.path)};
  key.path.clear();
  if (const Camera* camera = canvas.renderCamera()) {
    key.depth = camera->depth;
    key.nearness = -canvas.planeDistance();
  } else {
    // Compared first, so overlays follow all camera canvases. Their depth and nearness stay 0 and
    // cannot separate them.
    key.overlay = 1;
  }
  key.order = canvas.sortingOrder();
  key.scene = canvas.gameObject().sceneHandle();
  for (const Transform* t = &canvas.transform(); t != nullptr; t = t->parent()) key.path.push_back(t->GetSiblingIndex());
  // The walk went from the canvas up, but the comparison must start at the scene root.
  std::reverse(key.path.begin(), key.path.end());
}

// The roots' keys while they are sorted, kept so that sorting allocates nothing once sized.
std::vector<std::pair<RootKey, Canvas*>>& SortedRoots() {
  static std::vector<std::pair<RootKey, Canvas*>> keyed;
  return keyed;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

CanvasSystem& CanvasSystem::Get() { return Engine::Instance().Get<CanvasSystem>(); }

// The system is a quad source only while it has canvases, so it is never asked for quads once
// the engine has torn its objects down.
void CanvasSystem::Register(Canvas* canvas) {
  // Registering twice keeps one entry, so a canvas is not laid out twice.
  if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end()) canvases.push_back(canvas);
  stale = true;
  if (!isQuadSource) {
    RenderSystem::Instance().AddUiSource(*this);
    isQuadSource = true;
  }
}

void CanvasSystem::Unregister(Canvas* canvas) {
  std::erase(canvases, canvas);
  // The last layout's roots are raw pointers, so the canvas must leave this list too. rootItemEnds
  // no longer matches it until the next Refresh(), which BuildDrawList() runs first.
  std::erase(roots, canvas);
  stale = true;
  if (canvases.empty() && isQuadSource) {
    if (auto* render = Engine::Instance().Find<RenderSystem>()) render->RemoveUiSource(*this);
    isQuadSource = false;
  }
}

void CanvasSystem::SortRoots() {
  if (roots.size() < 2) return;
  auto& keyed = SortedRoots();
  // The buffer only grows. Entries past roots.size() are leftovers from earlier sorts, which is
  // why the loops below stop at roots.size() and not at keyed.size().
  if (keyed.size() < roots.size()) keyed.resize(roots.size());
  for (std::size_t i = 0; i < roots.size(); ++i) {
    KeyOf(*roots[i], keyed[i].first);
    keyed[i].second = roots[i];
  }
  // Insertion sort: stable, in place, for the handful of root canvases there are.
  for (std::size_t i = 1; i < roots.size(); ++i) {
    // The strict comparison never swaps equal keys, so full ties keep their order of registration.
    for (std::size_t j = i; j > 0 && keyed[j].first < keyed[j - 1].first; --j) std::swap(keyed[j], keyed[j - 1]);
  }
  for (std::size_t i = 0; i < roots.size(); ++i) roots[i] = keyed[i].second;
}

void CanvasSystem::Refresh() {
  items.clear();
  rootItemEnds.clear();
  roots.clear();
  for (Canvas* c : canvases) {
    // Root status is worked out anew at each layout, since reparenting or disabling a canvas above
    // can change it.
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  }
  SortRoots();
  for (Canvas* c : roots) {
    // The pose must be in place before Visit() reads the localToWorld matrices of the canvas and
    // its children.
    c->ApplyRootPose();
    // Overlay canvases are laid out in pixels: world space is screen space.
    const Matrix4x4 worldToScreen = c->WorldToScreenMatrix();
    Visit(c->rectTransform(), c->rectInUnits(), GroupState{}, c->renderCamera() != nullptr ? &worldToScreen : nullptr,
          c->scaleFactor());
    // Roots with 3 and then 2 elements store 3 and 5; each root's elements start where the
    // previous root's end.
    rootItemEnds.push_back(items.size());
  }
  refreshedFrame = Time::frameCount();
  stale = false;
}

// Walks depth first and adds a node before its children, so `items` ends up back to front:
// children over parents, later siblings over earlier ones. `groups` is passed by value, so a group
// affects its own subtree and not its siblings.
void CanvasSystem::Visit(RectTransform& node, const Rect& rect, GroupState groups, const Matrix4x4* worldToScreen,
                         float pixelsPerUnit) {
  if (node.group != nullptr) groups = groups.With(*node.group);
  if (Graphic* g = node.graphic) {
    // This reference is good only until the next emplace_back, so the element is filled completely
    // before the recursion below.
    UiElement& e = items.emplace_back();
    e.graphic = g;
    const Matrix4x4& localToWorld = node.transform().localToWorldMatrix();
    e.toScreen = ScreenMapping::From(worldToScreen ? *worldToScreen * localToWorld : localToWorld);
    e.rect = rect;
    e.alpha = groups.alpha;
    e.pixelsPerUnit = pixelsPerUnit;
    e.raycast = g->raycastTarget() && groups.blocksRaycasts;
  }
  for (const Transform* child : node.transform().GetChildren()) {
    GameObject& object = child->gameObject();
    // Checking the object's own flag is enough for descendants, as the walk never gets below an
    // inactive object. A child without a RectTransform likewise cuts off its whole subtree.
    if (!object.activeSelf()) continue;
    RectTransform* r = RectTransform::Find(object);
    if (r == nullptr) continue;
    r->Sync(rect);
    Visit(*r, r->RectIn(rect), groups, worldToScreen, pixelsPerUnit);
  }
}

const std::vector<UiElement>& CanvasSystem::elements() {
  // Several hit tests in a frame share one layout, unless Invalidate() or a canvas coming or going
  // has marked it stale.
  if (stale || refreshedFrame != Time::frameCount()) Refresh();
  return items;
}

GameObject* CanvasSystem::Raycast(const Vector2& screen) {
  const std::vector<UiElement>& all = elements();
  // The list is back to front, so the reverse walk meets the top-most graphic first.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (!it->raycast) continue;
    std::array<Vector2, 4> corners;
    if (!it->toScreen.Corners(it->rect, corners) || !QuadContains(corners, screen)) continue;
    // Pointer handlers may have destroyed or switched off graphics since the layout.
    Graphic* g = it->graphic.Get();
    // A graphic that is gone does not end the search; the one beneath it can still be hit.
    if (g != nullptr && g->isActiveAndEnabled()) return &g->gameObject();
  }
  return nullptr;
}

const UiDrawList& CanvasSystem::BuildDrawList() {
  // Lays out even if this frame already has a layout, so changes made since then show in the
  // quads.
  Refresh();
  list.quads.clear();
  list.frame = Time::frameCount();
  spans.clear();
  UiBuildContext context;
  context.rasterizer = &textRasterizer();
  std::size_t first = 0;
  for (std::size_t r = 0; r < roots.size(); ++r) {
    CanvasQuads& span = spans.emplace_back();
    span.camera = roots[r]->renderCamera();
    span.begin = list.quads.size();
    // Going root by root keeps each canvas's quads contiguous, so one [begin, end) span can
    // describe them.
    for (std::size_t i = first; i < rootItemEnds[r]; ++i) AppendQuadsOf(items[i], context);
    span.end = list.quads.size();
    first = rootItemEnds[r];
  }
  return list;
}

void CanvasSystem::AppendQuadsOf(const UiElement& e, UiBuildContext& context) {
  Graphic* g = e.graphic.Get();
  if (g == nullptr) return;
  Color color = Multiply(g->color(), g->tint());
  color.a *= e.alpha;
  // A fully transparent graphic makes no quads but stays in `items`, so it can still take
  // pointers.
  if (color.a <= 0.0f) return;
  context.rect = e.rect;
  context.pixelsPerUnit = e.pixelsPerUnit;
  scratch.clear();
  g->PopulateQuads(context, scratch);
  for (const UiLocalQuad& q : scratch) {
    UiQuad out;
    bool visible = true;
    for (std::size_t i = 0; i < 4; ++i) {
      // One corner that cannot be mapped drops the whole quad; it is not clipped. After a failure
      // the && skips the remaining Map calls.
      visible = visible && e.toScreen.Map(q.vertices[i].position, out.vertices[i].position);
      out.vertices[i].uv = q.vertices[i].uv;
    }
    if (!visible) continue;
    out.color = color;
    out.texture = q.texture;
    out.source = g->GetInstanceID();
    list.quads.push_back(out);
  }
}

void CanvasSystem::BuildForRender() {
  // The first camera or overlay request of a frame builds the list and later ones copy from it. A
  // direct BuildDrawList() call does not set renderedFrame, so it does not stand in for this
  // build.
  if (renderedFrame == Time::frameCount()) return;
  BuildDrawList();
  renderedFrame = Time::frameCount();
}

void CanvasSystem::AppendSpansOf(const Camera* camera, std::vector<UiQuad>& out) {
  for (const CanvasQuads& span : spans) {
    // Overlay spans hold a null camera, so passing null selects exactly those. Spans are in root
    // order, which keeps the copied quads back to front.
    if (span.camera != camera) continue;
    out.insert(out.end(), list.quads.begin() + span.begin, list.quads.begin() + span.end);
  }
}

void CanvasSystem::AppendCameraQuads(const Camera& camera, std::vector<UiQuad>& out) {
  BuildForRender();
  AppendSpansOf(&camera, out);
}

void CanvasSystem::AppendOverlayQuads(std::vector<UiQuad>& out) {
  BuildForRender();
  AppendSpansOf(nullptr, out);
}

}  // namespace engine
