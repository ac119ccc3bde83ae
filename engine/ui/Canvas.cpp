// Canvas: the area a root canvas covers, its scale factor and the pose it gives its Transform.
#include "engine/ui/Canvas.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasSystem.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"

#include <cmath>

namespace engine {

// The back pointer is cleared only while it still names this canvas, so a rect since claimed by
// another canvas keeps its owner.
Canvas::~Canvas() {
  if (RectTransform* r = rect.Get(); r != nullptr && r->ownCanvas == this) r->ownCanvas = nullptr;
}

void Canvas::Awake() { rectTransform(); }

void Canvas::OnEnable() {
  CanvasSystem::Get().Register(this);
  EventSystem::current();  // a canvas on screen takes pointers from now on
  if (isRootCanvas()) ApplyRootPose();
}

void Canvas::OnDisable() {
  // Find can return null, and then there is no system to leave.
  if (auto* system = Engine::Instance().Find<CanvasSystem>()) system->Unregister(this);
}

// Looks the rect up on first use and keeps it. The link back through ownCanvas is made in the same
// step, so rect and canvas know each other from the first call on.
RectTransform& Canvas::rectTransform() {
  if (!rect) {
    rect = &RectTransform::Of(gameObject());
    rect->ownCanvas = this;
  }
  return *rect;
}

void Canvas::SetRenderMode(CanvasRenderMode value) {
  mode = value;
  if (isActiveAndEnabled() && isRootCanvas()) ApplyRootPose();
}

void Canvas::SetWorldCamera(Camera* value) {
  camera = value;
  if (isActiveAndEnabled() && isRootCanvas()) ApplyRootPose();
}

void Canvas::SetPlaneDistance(float value) {
  distance = value;
  if (isActiveAndEnabled() && isRootCanvas()) ApplyRootPose();
}

void Canvas::SetReferenceResolution(const Vector2& value) {
  // A component that is not positive becomes 1, because scaleFactor() divides by both and takes
  // the logarithm of the result.
  reference = {value.x > 0.0f ? value.x : 1.0f, value.y > 0.0f ? value.y : 1.0f};
}

void Canvas::SetMatchWidthOrHeight(float value) { match = std::clamp(value, 0.0f, 1.0f); }

Camera* Canvas::renderCamera() const {
  if (mode != CanvasRenderMode::ScreenSpaceCamera) return nullptr;
  Camera* c = camera.Get();
  // A missing, destroyed or disabled camera gives null, and every caller then takes its overlay
  // path. The switch happens at the next layout without a change of mode.
  return c != nullptr && c->isActiveAndEnabled() ? c : nullptr;
}

Rect Canvas::pixelRect() const {
  if (const Camera* c = renderCamera()) return c->pixelRect();
  return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
  if (scaling == CanvasScaleMode::ConstantPixelSize) return constantScale;
  const Rect area = pixelRect();
  // An empty area has no usable logarithm; 1 also keeps the divisions in rectInUnits() valid.
  if (area.width <= 0.0f || area.height <= 0.0f) return 1.0f;
  const float byWidth = std::log2(area.width / reference.x);
  const float byHeight = std::log2(area.height / reference.y);
  // Blending logarithms makes opposite ratios cancel: twice the reference width and half its
  // height give 1 and -1, so match 0.5 yields exp2(0) = 1, where a plain average would yield 1.25.
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Rect Canvas::rectInUnits() const {
  const Rect area = pixelRect();
  const float s = scaleFactor();
  const float w = area.width / s;
  const float h = area.height / s;
  // 1080 x 1920 pixels at scale 2 become {-270, -480, 540, 960}.
  return {-w * 0.5f, -h * 0.5f, w, h};
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    const Canvas* above = t->gameObject().GetComponent<Canvas>();
    // A disabled canvas above does not count, so switching a parent canvas off turns this one into
    // a root.
    if (above != nullptr && above->isActiveAndEnabled()) return false;
  }
  return true;
}

void Canvas::ApplyRootPose() {
  const Rect area = pixelRect();
  const float s = scaleFactor();
  Vector3 position{area.center(), 0.0f};
  Quaternion rotation = kIdentityRotation;
  float worldPerUnit = s;
  if (const Camera* c = renderCamera()) {
    rotation = c->transform().rotation();
    position = c->transform().position() + rotation * Vector3(0.0f, 0.0f, distance);
    // Height of the camera's view at the canvas plane, in world units. A perspective camera with a
    // 60 degree field of view at distance 100 sees 2 * 100 * tan(30°), about 115.5.
    const float viewHeight = c->orthographic ? 2.0f * c->orthographicSize
                                             : 2.0f * distance * std::tan(glm::radians(c->fieldOfView) * 0.5f);
    // View height over pixel height is world units per pixel, and s pixels make one layout unit.
    // The lower bound of 1 avoids dividing by an empty viewport's height.
    worldPerUnit = viewHeight * s / std::max(area.height, 1.0f);
  }
  Transform& t = transform();
  // This runs at every layout, so the Transform is written only when a value differs.
  if (t.position() != position || t.rotation() != rotation) t.SetPositionAndRotation(position, rotation);
  Vector3 scale{worldPerUnit};
  // The local scale is set, so the parent's scale is divided out: under a parent scaled by 2, a
  // wanted scale of 1 is stored as 0.5.
  if (const Transform* parent = t.parent()) scale /= parent->lossyScale();
  if (t.localScale() != scale) t.SetLocalScale(scale);
}

Matrix4x4 Canvas::WorldToScreenMatrix() const {
  const Camera* c = renderCamera();
  if (c == nullptr) return Matrix4x4(1.0f);
  const Rect area = c->pixelRect();
  // Takes clip space to pixels: -1 lands on the area's left or lower edge and 1 on the opposite
  // one. The offsets sit in the translation column, so they are multiplied by w and survive the
  // later division by it.
  Matrix4x4 viewport(1.0f);
  viewport[0][0] = area.width * 0.5f;
  viewport[1][1] = area.height * 0.5f;
  viewport[3][0] = area.x + area.width * 0.5f;
  viewport[3][1] = area.y + area.height * 0.5f;
  return viewport * c->projectionMatrix() * c->worldToCameraMatrix();
}

bool Canvas::WorldToScreenPoint(const Vector3& world, Vector2& screen) const {
  const Vector4 h = WorldToScreenMatrix() * Vector4(world, 1.0f);
  // A w near zero or below means the point is level with or behind the camera; `screen` is then
  // left untouched. Overlay points have w = 1 and pass.
  if (h.w <= 1e-6f) return false;
  screen = {h.x / h.w, h.y / h.w};
  return true;
}

void Canvas::ForceUpdateCanvases() { CanvasSystem::Get().Refresh(); }

}  // namespace engine
