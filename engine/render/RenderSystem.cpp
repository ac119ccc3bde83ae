// RenderSystem: draw-list building per camera and mesh uploads.
#include "engine/render/RenderSystem.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/UiQuadSource.hpp"

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Each frame, Render may return early, on an undrawn null device or during a hold; otherwise it
// frees abandoned meshes, applies a changed quality level, refreshes the static batches, has
// ListFor fill one reused list per camera for Submit to draw, and presents. ListFor gets its mesh
// ids from PartsOf, which uploads as needed, so building a list also talks to the device. The
// uploads belong to the current device, so they are released before a switch. Renderers, lights
// and quad sources are unowned pointers kept in registration order.
ClearFlags ToClearFlags(CameraClearFlags flags) {
  switch (flags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      return ClearFlags::SolidColor;
    case CameraClearFlags::Depth:
      return ClearFlags::DepthOnly;
    case CameraClearFlags::Nothing:
      return ClearFlags::Nothing;
  }
  return ClearFlags::SolidColor;
}

// The range test comes first because shifting by a negative count or by 32 or more is undefined;
// no camera draws such a layer. A mask of 5 (binary 101) draws layers 0 and 2 but not 1.
bool DrawsLayer(const Camera& camera, int layer) {
  return layer >= 0 && layer < 32 && (static_cast<unsigned>(camera.cullingMask) >> layer & 1u) != 0;
}

// The six planes of the view volume of `viewProjection`, each as (normal, offset) with the
// inside where dot(normal, point) + offset >= 0.
std::array<glm::vec4, 6> ViewPlanes(const glm::mat4& viewProjection) {
  // glm stores columns, so the transpose makes rows[i] a true row. Clip space keeps -w <= x <= w,
  // that is w + x >= 0 and w - x >= 0, hence the fourth row plus or minus each other row.
  const glm::mat4 rows = glm::transpose(viewProjection);
  return {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
          rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
}

// False only when the box lies wholly outside one of the planes. The box is taken a little
// larger, so that rounding never hides a sliver of something in view.
bool InView(const std::array<glm::vec4, 6>& planes, const Bounds& box) {
  const glm::vec3 extents = box.extents * 1.01f + 0.01f;
  for (const glm::vec4& plane : planes) {
    const glm::vec3 normal(plane);
    // The last term is the box's reach along the normal, so this tests the corner furthest inside.
    // For plane (1, 0, 0, 5), a centre at x = -7 with a padded extent of 1 gives -7 + 5 + 1 = -1:
    // outside.
    if (glm::dot(normal, box.center) + plane.w + glm::dot(glm::abs(normal), extents) < 0.0f) return false;
  }
  return true;
}

}  // namespace

RenderSystem& RenderSystem::Instance() { return Engine::Instance().Get<RenderSystem>(); }

RenderSystem::~RenderSystem() { ReleaseAll(); }

void RenderSystem::SetDevice(RenderDevice* device) {
  RenderDevice* next = device != nullptr ? device : &nullDevice;
  if (next == current) return;
  // Has to run while current is still the old device, as the uploaded ids mean something only
  // there.
  ReleaseAll();
  textureRegistry.Reset(*next);
  current = next;
  // -1 matches no level index, so the next drawn frame applies the quality to the new device even
  // if the level stayed the same.
  appliedQuality = -1;
  if (next->SoftwareRenderer()) {
    // The CPU shades every pixel: the level without multisampling and shadows keeps the
    // frame rate; a level chosen by the player still wins.
    Log::Info("Render: {} is a software renderer; quality {} at most", next->RendererName(),
              qualitySettings.Levels().front().name);
    qualitySettings.SetCeiling(0, "the software renderer " + next->RendererName());
  }
}

void RenderSystem::HoldFramesUntil(std::function<bool()> ready, int limitFrames, double limitSeconds) {
  holdUntil = std::move(ready);
  holdFramesLeft = limitFrames;
  holdDeadline = Time::realtimeSinceStartup() + limitSeconds;
}

void RenderSystem::AddUiSource(UiQuadSource& source) {
  if (std::find(uiSources.begin(), uiSources.end(), &source) == uiSources.end()) uiSources.push_back(&source);
}

void RenderSystem::RemoveUiSource(UiQuadSource& source) { std::erase(uiSources, &source); }

// Unlike AddUiSource this does not look for duplicates: a renderer added twice is listed twice,
// until Remove erases both entries.
void RenderSystem::Add(MeshRenderer& renderer) { renderers.push_back(&renderer); }
void RenderSystem::Remove(MeshRenderer& renderer) { std::erase(renderers, &renderer); }
// Order matters: ListFor uses the front light, so when that one is removed the next oldest takes
// over.
void RenderSystem::Add(Light& light) { lights.push_back(&light); }
void RenderSystem::Remove(Light& light) { std::erase(lights, &light); }

// The map is keyed by address, which a later mesh may reuse, so an entry counts only if its weak
// pointer still locks to this very mesh. Needs a non-null mesh: null would equal a new entry's
// empty pointer and then be dereferenced.
const std::vector<MeshId>& RenderSystem::PartsOf(const std::shared_ptr<const Mesh>& mesh) {
  Upload& upload = uploads[mesh.get()];
  if (upload.mesh.lock() == mesh) {
    if (upload.revision != mesh->revision) {
      upload.revision = mesh->revision;
      for (std::size_t i = 0; i < upload.parts.size(); ++i) {
        if (upload.parts[i] == MeshId::None) continue;
        if (mesh->subMeshes.empty()) {
          current->UpdateMesh(upload.parts[i], *mesh);
        } else {
          current->UpdateMesh(upload.parts[i], mesh->ExtractSubMesh(static_cast<int>(i)));
        }
      }
    }
    return upload.parts;
  }
  // New, or a freed mesh's address reused by this one.
  for (MeshId id : upload.parts) current->DestroyMesh(id);
  upload.parts.clear();
  upload.mesh = mesh;
  upload.revision = mesh->revision;
  for (int i = 0; i < mesh->SubMeshCount(); ++i) {
    const MeshId id =
        mesh->subMeshes.empty() ? current->CreateMesh(*mesh) : current->CreateMesh(mesh->ExtractSubMesh(i));
    if (id == MeshId::None) {
      const std::string why = mesh->Validate();
      Log::Warning("Render: mesh '{}' part {} cannot be drawn: {}", mesh->name, i,
                   why.empty() ? "the device refused it" : why);
    }
    // A refused part is stored as None too, so that index i stays sub-mesh i and lines up with the
    // material slots; ListFor skips it.
    upload.parts.push_back(id);
  }
  return upload.parts;
}

void RenderSystem::ReleaseUnused() {
  for (auto it = uploads.begin(); it != uploads.end();) {
    if (it->second.mesh.expired()) {
      for (MeshId id : it->second.parts) current->DestroyMesh(id);
      it = uploads.erase(it);
    } else {
      ++it;
    }
  }
}

void RenderSystem::ReleaseAll() {
  for (auto& [key, upload] : uploads)
    for (MeshId id : upload.parts) current->DestroyMesh(id);
  uploads.clear();
}

// Render refreshes the batches itself and goes straight to ListFor; a list asked for on its own
// must do it here, or the merged groups could be out of step with the renderers.
void RenderSystem::BuildDrawList(const Camera& camera, DrawList& list) {
  staticBatches.Update(renderers);
  ListFor(camera, list);
}

void RenderSystem::ListFor(const Camera& camera, DrawList& list) {
  list.Clear();
  list.view = camera.worldToCameraMatrix();
  list.projection = camera.projectionMatrix();
  list.viewport = {camera.rect.x, camera.rect.y, camera.rect.width, camera.rect.height};
  list.clearFlags = ToClearFlags(camera.clearFlags);
  list.backgroundColor = camera.backgroundColor;

  const DrawList defaults;
  list.ambientColor = defaults.ambientColor;
  list.light = defaults.light;
  list.light.intensity = 0.0f;
  list.light.shadows = false;
  if (!lights.empty()) {
    const Light& sun = *lights.front();
    list.light = {.direction = sun.transform().forward(),
                  .color = sun.color,
                  .intensity = sun.intensity,
                  .shadows = sun.shadows,
                  .shadowStrength = sun.shadowStrength};
    list.ambientColor = sun.ambientColor;
  }

  const std::array<glm::vec4, 6> planes = ViewPlanes(list.projection * list.view);
  std::size_t staticIndex = 0;
  for (MeshRenderer* renderer : renderers) {
    // Counts static renderers before any is skipped below, because Merged is asked by position
    // among them all. For static, moving, static the members are 0, SIZE_MAX, 1.
    const std::size_t member = renderer->isStatic ? staticIndex++ : SIZE_MAX;
    const std::shared_ptr<const Mesh>& mesh = renderer->mesh();
    if (!mesh || !DrawsLayer(camera, renderer->gameObject().layer())) continue;
    const std::vector<MeshId>& parts = PartsOf(mesh);
    const auto& slots = renderer->sharedMaterials();
    // Sub-meshes without a material slot, and slots without a sub-mesh, are left out: 3 parts and
    // 2 materials give at most 2 items.
    const std::size_t count = std::min(parts.size(), slots.size());
    const Matrix4x4& world = renderer->transform().localToWorldMatrix();
    const bool inView = InView(planes, renderer->bounds());
    for (std::size_t i = 0; i < count; ++i) {
      // Merged parts arrive with their group below, and listing them here as well would draw them
      // twice. The test is per slot, so one renderer may be partly merged.
      if (!slots[i] || parts[i] == MeshId::None || (member != SIZE_MAX && staticBatches.Merged(member, i))) continue;
      list.Add(parts[i], world, *slots[i], renderer->castShadows, renderer->background);
      list.items.back().inView = inView;
    }
  }
  for (const StaticBatches::Group& group : staticBatches.groups()) {
    if (!DrawsLayer(camera, group.layer)) continue;
    const std::vector<MeshId>& parts = PartsOf(group.mesh);
    if (parts.empty() || parts.front() == MeshId::None) continue;
    // Sorted by its nearest part, as the instances it replaces were.
    const glm::vec4 forward(-list.view[0][2], -list.view[1][2], -list.view[2][2], -list.view[3][2]);
    // forward is the negated third row of the view matrix, so a point at view-space z = -5 scores
    // 5 and the smallest score is the nearest. The group needs at least one origin.
    const Vector3* nearest = &group.origins.front();
    for (const Vector3& origin : group.origins)
      if (glm::dot(forward, glm::vec4(origin, 1.0f)) < glm::dot(forward, glm::vec4(*nearest, 1.0f))) nearest = &origin;
    // With an identity matrix the merged vertices count as world positions, which is why the
    // mesh's local bounds can be tested against the world-space planes.
    list.items.push_back({.mesh = parts.front(),
                          .world = Matrix4x4(1.0f),
                          .color = group.color,
                          .emission = group.emission,
                          .texture = group.texture,
                          .castShadows = group.castShadows,
                          .background = group.background,
                          .depthPoint = *nearest,
                          .inView = InView(planes, group.mesh->LocalBounds())});
  }
  for (UiQuadSource* source : uiSources) source->AppendCameraQuads(camera, list.ui);
}

void RenderSystem::Submit(const DrawList& list) {
  textureRegistry.UploadChanged();  // glyphs the list's text added to an atlas
  current->Render(list);
  // Read before the next camera's Render replaces the counts: lists of 10 and 4 draw calls add up
  // to 14. Resolves and presents are left for after Present.
  const RenderStats& s = current->Stats();
  frameStats.drawCalls += s.drawCalls;
  frameStats.shadowDrawCalls += s.shadowDrawCalls;
  frameStats.shadowMapsKept += s.shadowMapsKept;
  frameStats.shadowCasters += s.shadowCasters;
  frameStats.batches += s.batches;
  frameStats.items += s.items;
  frameStats.triangles += s.triangles;
  frameStats.uiQuads += s.uiQuads;
  ++frameLists;
}

void RenderSystem::Render() {
  frameStats = {};
  frameLists = 0;
  held = false;
  // Returns before the hold is looked at, so these frames use up none of its frame limit, though
  // its deadline keeps running.
  if (hasNullDevice() && !drawOnNullDevice) return;
  if (holdUntil) {
    // The counter drops only while ready is false. A limit of 2 holds two frames (2 > 0, 1 > 0)
    // and draws the third.
    if (!holdUntil() && holdFramesLeft-- > 0 && Time::realtimeSinceStartup() < holdDeadline) {
      held = true;
      return;
    }
    holdUntil = nullptr;
  }
  ReleaseUnused();
  if (appliedQuality != qualitySettings.GetQualityLevel()) {
    current->ApplyQuality(qualitySettings.Current());
    appliedQuality = qualitySettings.GetQualityLevel();
  }

  // A stable insertion sort: ties keep their enabling order, and nothing is allocated
  // (std::stable_sort takes a buffer from the heap).
  cameraOrder = Camera::allCameras();
  const auto byDepth = [](const Camera* a, const Camera* b) { return a->depth < b->depth; };
  // Cameras before `it` are already sorted; upper_bound finds the place after equal depths and
  // rotate moves this one there. Depths 0, 2, 1 become 0, 1, 2 at the third step.
  for (auto it = cameraOrder.begin(); it != cameraOrder.end(); ++it)
    std::rotate(std::upper_bound(cameraOrder.begin(), it, *it, byDepth), it, it + 1);
  if (cameraOrder.empty()) {
    // Nothing looks at the scene: clear the screen and draw the overlays alone.
    scratch.Clear();
    scratch.view = scratch.projection = glm::mat4(1.0f);
    scratch.viewport = {};
    scratch.clearFlags = ClearFlags::SolidColor;
    scratch.backgroundColor = Color::Black();
    for (UiQuadSource* source : uiSources) source->AppendOverlayQuads(scratch.ui);
    Submit(scratch);
  } else {
    staticBatches.Update(renderers);  // once for every camera of the frame
    for (std::size_t i = 0; i < cameraOrder.size(); ++i) {
      ListFor(*cameraOrder[i], scratch);
      if (i + 1 == cameraOrder.size())
        for (UiQuadSource* source : uiSources) source->AppendOverlayQuads(scratch.ui);
      Submit(scratch);
    }
  }
  current->Present();
  // Present adds these two to the last Render's counts, so they are complete only now.
  frameStats.resolves += current->Stats().resolves;
  frameStats.presents += current->Stats().presents;
}

}  // namespace engine
