// MeshRenderer: material slots with copy on write, world bounds, registration for drawing.
#include "engine/render/MeshRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {

// Keeps a mesh, its material slots and a cached world box for one object, and registers with the
// render system while enabled. `slots` and `ownSlots` run in parallel and must stay equal in
// length: a true flag marks a private copy that materials() need not copy again. The shared
// setters clear flags, SetMaterials sets them.
void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> value) {
  shape = std::move(value);
  boundsMesh = nullptr;
  boundsStamp = 0;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> value) {
  slots = std::move(value);
  ownSlots.assign(slots.size(), false);
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  // The return type is a reference, so the empty case needs an object that outlives the call.
  static const std::shared_ptr<Material> none;
  return slots.empty() ? none : slots.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
  if (slots.empty()) {
    slots.push_back(std::move(value));
    ownSlots.push_back(false);
  } else {
    slots.front() = std::move(value);
    ownSlots.front() = false;
  }
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // A slot copied earlier is kept, so edits made to it survive later calls.
    if (ownSlots[i] || !slots[i]) continue;
    slots[i] = std::make_shared<Material>(*slots[i]);
    ownSlots[i] = true;
  }
  return slots;
}

void MeshRenderer::SetMaterials(const std::vector<std::shared_ptr<Material>>& value) {
  slots.clear();
  for (const auto& m : value) slots.push_back(m ? std::make_shared<Material>(*m) : nullptr);
  ownSlots.assign(slots.size(), true);
}

Material* MeshRenderer::material() {
  const auto& own = materials();
  return own.empty() ? nullptr : own.front().get();
}

Bounds MeshRenderer::bounds() const {
  const Transform& t = transform();
  // The box is reused while mesh and transform stamp both match. Stamp 0 means nothing is cached,
  // which matters without a mesh, where the null pointers would match by themselves.
  if (boundsMesh == shape.get() && boundsStamp == t.changeStamp() && boundsStamp != 0) return cachedBounds;
  cachedBounds =
      shape ? shape->LocalBounds().Transformed(t.localToWorldMatrix()) : Bounds{t.position(), Vector3(0.0f)};
  boundsMesh = shape.get();
  boundsStamp = t.changeStamp();
  return cachedBounds;
}

void MeshRenderer::OnEnable() { RenderSystem::Instance().Add(*this); }

void MeshRenderer::OnDisable() { RenderSystem::Instance().Remove(*this); }

}  // namespace engine
