// TextureRegistry: device copies of the textures that are drawn by id rather than through a
// mesh's material: UI sprites and glyph atlases. Add uploads a texture to the RenderSystem's
// current device once and hands out its id; MarkChanged has its pixels uploaded again, under
// the same id, before the next draw list is drawn. Replacing the device drops every copy, as
// it does meshes: install the device before content adds textures, since ids handed out
// before it mean nothing to the new device.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderIds.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {

class RenderDevice;

class TextureRegistry {
 public:
  explicit TextureRegistry(RenderDevice& device) : device(&device) {}
  TextureRegistry(const TextureRegistry&) = delete;
  TextureRegistry& operator=(const TextureRegistry&) = delete;
  ~TextureRegistry();

  // The texture's id, uploading it the first time; the registry keeps the texture until it is
  // removed. None, and nothing kept, for an empty texture or one the device refuses.
  TextureId Add(std::shared_ptr<const Texture2D> texture);
  // Add for a texture that changes again before the next draw (a page about to be filled):
  // the device copy starts as one texel and gets the pixels with UploadChanged, so the
  // pixels go up once.
  TextureId AddFilledLater(std::shared_ptr<const Texture2D> texture);
  // The id of an added texture, or None.
  TextureId Find(const Texture2D& texture) const;
  // The texture's pixels or size changed; uploaded again before the next draw.
  void MarkChanged(const Texture2D& texture);
  // Frees the device copy; the id names nothing afterwards.
  void Remove(const Texture2D& texture);
  // Frees the copies of textures no one but the registry holds; the count.
  std::size_t RemoveUnused();
  std::size_t size() const { return entries.size(); }

  // Uploads the textures marked as changed (the RenderSystem does this before each draw).
  void UploadChanged();
  // Frees every copy on the current device and continues on `next`.
  void Reset(RenderDevice& next);

 private:
  struct Entry {
    std::shared_ptr<const Texture2D> texture;
    TextureId id = TextureId::None;
    bool changed = false;
  };

  RenderDevice* device;
  std::unordered_map<const Texture2D*, Entry> entries;
  bool anyChanged = false;
};

}  // namespace engine
