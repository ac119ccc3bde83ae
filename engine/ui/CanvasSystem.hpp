// CanvasSystem: the frame's side of the UI toolkit. It keeps the enabled canvases, lays out
// every root canvas (at the start of each frame and on request), keeps the resulting list of
// graphics in draw order for pointer hits, and builds the draw list a backend renders. While
// any canvas is enabled it is a UI quad source of the RenderSystem: when a frame is drawn it
// builds the list once and hands each camera the quads of the canvases placed in front of
// it, and the overlay canvases' quads over the last camera.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/render/UiQuadSource.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/NullTextRasterizer.hpp"
#include "engine/ui/ScreenMapping.hpp"
#include "engine/ui/UiDrawList.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class TextRasterizer;
struct UiBuildContext;

// A graphic as the last layout placed it.
struct UiElement {
  Ref<Graphic> graphic;
  ScreenMapping toScreen;  // local plane -> screen pixels
  Rect rect;               // local units
  float alpha = 1.0f;      // canvas groups above, multiplied
  float pixelsPerUnit = 1.0f;
  bool raycast = false;    // a raycast target that no group lets pointers through
};

class CanvasSystem final : public Subsystem, public UiQuadSource {
 public:
  static CanvasSystem& Get();

  // The font of every Text; null restores the built-in fixed-advance one.
  void SetTextRasterizer(std::unique_ptr<TextRasterizer> rasterizer) { custom = std::move(rasterizer); }
  TextRasterizer& textRasterizer() { return custom != nullptr ? *custom : fallback; }

  // Lays out every canvas and rebuilds the element list now.
  void Refresh();
  // Lays out, then fills the draw list: quads back to front in screen pixels.
  const UiDrawList& BuildDrawList();
  const UiDrawList& drawList() const { return list; }

  // Graphics in draw order, as of the last layout of this frame (laid out now if none).
  const std::vector<UiElement>& elements();
  // The next elements() lays out again (after pointer handlers ran, say).
  void Invalidate() { stale = true; }
  // The object of the top-most raycast target under a screen point, or null.
  GameObject* Raycast(const Vector2& screen);
  // Root canvases in draw order, as of the last layout.
  const std::vector<Canvas*>& rootCanvases() const { return roots; }

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);

  void OnPlatformEvents(const PlatformEvents&) override { Refresh(); }
  void AppendCameraQuads(const Camera& camera, std::vector<UiQuad>& out) override;
  void AppendOverlayQuads(std::vector<UiQuad>& out) override;

 private:
  // The quads [begin, end) of the list that one root canvas made.
  struct CanvasQuads {
    const Camera* camera = nullptr;  // null for an overlay
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  void AppendQuadsOf(const UiElement& element, UiBuildContext& context);
  // Builds the list for the frame being drawn, once per frame.
  void BuildForRender();
  void AppendSpansOf(const Camera* camera, std::vector<UiQuad>& out);
  // `worldToScreen` is null for overlay canvases (the identity).
  void Visit(RectTransform& node, const Rect& rect, GroupState groups, const Matrix4x4* worldToScreen,
             float pixelsPerUnit);
  void SortRoots();

  std::vector<Canvas*> canvases;
  std::vector<Canvas*> roots;
  std::vector<UiElement> items;
  std::vector<std::size_t> rootItemEnds;  // per root: one past its last element
  std::int64_t refreshedFrame = -1;
  bool stale = true;

  UiDrawList list;
  std::vector<CanvasQuads> spans;  // per root, as of the last BuildDrawList
  std::int64_t renderedFrame = -1;
  bool isQuadSource = false;
  std::vector<UiLocalQuad> scratch;
  NullTextRasterizer fallback;
  std::unique_ptr<TextRasterizer> custom;
};

}  // namespace engine
