// RenderSystem: draws the frame in step 10. For each enabled camera, in increasing depth,
// it builds a DrawList from the enabled mesh renderers on layers the camera draws, the
// first enabled light and the UI quad sources, and hands it to the current RenderDevice;
// screen-overlay quads go over the last camera; then the device presents the frame once.
// Static renderers of one material are drawn as one merged mesh (see StaticBatches), and
// what lies wholly outside a camera's view is listed only for its shadow (DrawItem::inView).
// A software-rendering device keeps the quality to the lowest level. Meshes are uploaded to the device on first
// use, one device mesh per sub-mesh, shared by every renderer of that mesh, and released
// when no one holds the mesh any more. Textures drawn by id (sprites, glyph atlases) live in
// its TextureRegistry.
//
// The device starts as a built-in NullRenderDevice, on which nothing is built (headless
// runs cost almost nothing) unless drawOnNullDevice is set.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/NullRenderDevice.hpp"
#include "engine/render/QualitySettings.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/StaticBatches.hpp"
#include "engine/render/TextureRegistry.hpp"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class UiQuadSource;

class RenderSystem final : public Subsystem {
 public:
  // The engine's instance, created on first use.
  static RenderSystem& Instance();

  RenderSystem() = default;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;
  ~RenderSystem() override;

  // Not owned; it must outlive this system or be replaced first. Replacing a device
  // releases the meshes uploaded to the old one. Null restores the built-in null device.
  void SetDevice(RenderDevice* device);
  RenderDevice& device() const { return *current; }
  bool hasNullDevice() const { return current == &nullDevice; }
  // Build and hand over draw lists even on the built-in null device (tests, benchmarks).
  bool drawOnNullDevice = false;

  // Device copies of the textures UI quads draw with; emptied when the device changes.
  TextureRegistry& textures() { return textureRegistry; }

  // The quality levels; the current one is applied to the device before it draws.
  QualitySettings& quality() { return qualitySettings; }

  // A source stays registered until removed; it must remove itself before it is destroyed.
  void AddUiSource(UiQuadSource& source);
  void RemoveUiSource(UiQuadSource& source);

  // What `camera` would draw now: its matrices, viewport and clearing, the light, the
  // renderers it sees and the quads of the UI sources placed in front of it.
  void BuildDrawList(const Camera& camera, DrawList& list);

  // Counts summed over the draw lists of the last frame (with its one present), and how
  // many lists there were.
  const RenderStats& FrameStats() const { return frameStats; }
  int FrameDrawLists() const { return frameLists; }
  // Meshes on the device; one whose last user let go is released at the next frame.
  std::size_t UploadedMeshCount() const { return uploads.size(); }

  void Render() override;

  // Frames are not drawn (nor presented) while `ready` returns false, for at most
  // `limitFrames` frames and `limitSeconds` of real time: the first frame a player sees is a
  // finished one, not an empty clear. Held frames report no statistics.
  void HoldFramesUntil(std::function<bool()> ready, int limitFrames,
                       double limitSeconds = std::numeric_limits<double>::infinity());
  // True while the last frame was held.
  bool holding() const { return held; }

  // Registration, used by MeshRenderer and Light.
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(Light& light);
  void Remove(Light& light);

 private:
  // BuildDrawList with the static batches as they are.
  void ListFor(const Camera& camera, DrawList& list);
  struct Upload {
    std::weak_ptr<const Mesh> mesh;
    std::vector<MeshId> parts;  // one device mesh per sub-mesh
    std::uint64_t revision = 0;  // of the mesh when uploaded
  };

  const std::vector<MeshId>& PartsOf(const std::shared_ptr<const Mesh>& mesh);
  void ReleaseUnused();
  void ReleaseAll();
  void Submit(const DrawList& list);

  NullRenderDevice nullDevice;
  RenderDevice* current = &nullDevice;
  TextureRegistry textureRegistry{nullDevice};
  QualitySettings qualitySettings;
  int appliedQuality = -1;

  std::vector<MeshRenderer*> renderers;
  std::vector<Light*> lights;
  std::vector<UiQuadSource*> uiSources;
  std::unordered_map<const Mesh*, Upload> uploads;
  StaticBatches staticBatches;

  std::vector<Camera*> cameraOrder;
  DrawList scratch;
  std::function<bool()> holdUntil;
  int holdFramesLeft = 0;
  double holdDeadline = 0.0;  // real time since start-up
  bool held = false;
  RenderStats frameStats;
  int frameLists = 0;
};

}  // namespace engine
