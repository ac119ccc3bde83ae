// DrawList: everything a RenderDevice needs to draw one frame of one camera, as plain
// data — camera matrices, clearing, the light, the mesh instances and the UI quads on top.
// Components fill it each frame; devices never see the object model.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderIds.hpp"

namespace engine {

enum class ClearFlags {
  SolidColor,  // colour and depth
  DepthOnly,
  Nothing,
};

// Part of the output the camera draws into, in fractions of its size, origin lower-left.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

// A rectangle in output pixels, origin lower-left, y up.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const ScreenRect&) const = default;
};

struct DirectionalLight {
  glm::vec3 direction{-0.35f, -1.0f, -0.5f};  // the way the light travels, world space
  Color color = Color::White();
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.45f;  // 0 no darkening .. 1 black shadows
};

struct DrawItem {
  MeshId mesh = MeshId::None;
  glm::mat4 world{1.0f};
  Color color = Color::White();          // alpha below 1 draws blended, after opaque items
  Color emission = Color::Black();
  TextureId texture = TextureId::None;
  bool castShadows = true;               // off for ground planes and other receivers only
  // Drawn after the other opaque items: a large surface most things stand on, whose hidden
  // pixels the depth test then skips instead of shading them.
  bool background = false;
  // The point whose view depth sorts the item when it is not the world matrix's origin: for
  // a mesh merged from several placed parts, the nearest part's place.
  std::optional<glm::vec3> depthPoint{};
  // False when wholly outside the camera's view: it is sorted and casts its shadow as
  // before, but nothing of it is drawn in the view.
  bool inView = true;
};

struct UiVertex {
  glm::vec2 position{0.0f};  // output pixels, origin lower-left, y up
  glm::vec2 uv{0.0f};        // (0, 0) is the texture's lower-left corner, its first row
  bool operator==(const UiVertex&) const = default;
};

// A convex quadrilateral drawn over the scene as the triangles (0, 1, 2) and (0, 2, 3),
// without face culling, so it may wind either way; a triangle repeats its last vertex.
// Rectangles list their corners bottom left, top left, top right, bottom right.
struct UiQuad {
  std::array<UiVertex, 4> vertices{};
  Color color = Color::White();          // straight alpha; multiplies the texture
  TextureId texture = TextureId::None;   // None draws a plain colour
  std::optional<ScreenRect> clip{};      // when set, pixels outside it are not drawn
  std::uint64_t source = 0;              // what made it (a UI graphic's instance id), 0 if none
};

// A rectangle for producers that think in rectangles; UiQuadFromRect makes its quad.
struct UiRect {
  ScreenRect rect{};
  Color color = Color::White();
  TextureId texture = TextureId::None;
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 of the texture region
  float rotation = 0.0f;                 // radians, counter-clockwise about the centre
  std::optional<ScreenRect> clip{};
  std::uint64_t source = 0;
};

UiQuad UiQuadFromRect(const UiRect& rect);

struct DrawList {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  ViewportRect viewport{};
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor = Color::FromBytes(200, 228, 214);
  DirectionalLight light{};
  Color ambientColor = Color::FromBytes(150, 160, 185);
  std::vector<DrawItem> items;
  std::vector<UiQuad> ui;  // drawn in order, over the scene

  void Add(MeshId mesh, const glm::mat4& world, const Material& material,
           bool castShadows = true, bool background = false) {
    items.push_back({mesh, world, material.color, material.emissionColor,
                     material.mainTexture, castShadows, background});
  }
  // Empties the item lists and keeps their storage for the next frame.
  void Clear() {
    items.clear();
    ui.clear();
  }
};

}  // namespace engine
