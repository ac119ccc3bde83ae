// TextureRegistry: uploads, re-uploads and releases by texture.
#include "engine/render/TextureRegistry.hpp"

#include "engine/render/RenderDevice.hpp"

namespace engine {

// Keeps one device texture per Texture2D, keyed by address. Each entry shares ownership of its
// texture, so the address cannot be reused while the entry exists. Changes are only flagged until
// UploadChanged sends them under the same id. The device has to outlive the registry or be
// replaced through Reset, since this destructor still calls it.
TextureRegistry::~TextureRegistry() {
  for (auto& [key, entry] : entries) device->DestroyTexture(entry.id);
}

TextureId TextureRegistry::Add(std::shared_ptr<const Texture2D> texture) {
  if (!texture) return TextureId::None;
  if (auto it = entries.find(texture.get()); it != entries.end()) return it->second.id;
  const TextureId id = device->CreateTexture(*texture);
  if (id == TextureId::None) return id;
  // The key is read first because the move below empties `texture`.
  const Texture2D* key = texture.get();
  entries.emplace(key, Entry{std::move(texture), id, false});
  return id;
}

TextureId TextureRegistry::AddFilledLater(std::shared_ptr<const Texture2D> texture) {
  if (!texture || texture->Empty()) return TextureId::None;
  if (auto it = entries.find(texture.get()); it != entries.end()) return it->second.id;
  Texture2D texel(1, 1);
  // The device copy is created from this texel, so the texel has to carry the filter mode of the
  // real texture.
  texel.filterMode = texture->filterMode;
  const TextureId id = device->CreateTexture(texel);
  if (id == TextureId::None) return id;
  const Texture2D* key = texture.get();
  entries.emplace(key, Entry{std::move(texture), id, true});
  anyChanged = true;
  return id;
}

TextureId TextureRegistry::Find(const Texture2D& texture) const {
  auto it = entries.find(&texture);
  return it == entries.end() ? TextureId::None : it->second.id;
}

void TextureRegistry::MarkChanged(const Texture2D& texture) {
  auto it = entries.find(&texture);
  if (it == entries.end()) return;
  it->second.changed = true;
  anyChanged = true;
}

void TextureRegistry::Remove(const Texture2D& texture) {
  auto it = entries.find(&texture);
  if (it == entries.end()) return;
  // The erase comes last: it may drop the last owner and leave `texture` dangling.
  device->DestroyTexture(it->second.id);
  entries.erase(it);
}

std::size_t TextureRegistry::RemoveUnused() {
  return std::erase_if(entries, [this](const auto& entry) {
    // A count of 1 is the registry's own reference.
    if (entry.second.texture.use_count() != 1) return false;
    device->DestroyTexture(entry.second.id);
    return true;
  });
}

void TextureRegistry::UploadChanged() {
  // Spares the walk over all entries on draws where nothing was marked.
  if (!anyChanged) return;
  anyChanged = false;
  for (auto& [key, entry] : entries) {
    if (!entry.changed) continue;
    entry.changed = false;
    device->UpdateTexture(entry.id, *entry.texture);
  }
}

void TextureRegistry::Reset(RenderDevice& next) {
  // These ids belong to the old device, so they are destroyed before the pointer switches.
  for (auto& [key, entry] : entries) device->DestroyTexture(entry.id);
  entries.clear();
  anyChanged = false;
  device = &next;
}

}  // namespace engine
