// Pools of prefab clones.
#include "engine/pool/ObjectPool.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"

#include <algorithm>
#include <vector>

namespace engine {

struct ObjectPool::Pool {
  std::string name;
  Ref<GameObject> container;
  std::vector<Ref<GameObject>> spawned;  // spawn order
  std::vector<Ref<GameObject>> waiting;  // the last despawned is reused first
};

// Marks a clone's root with its pool, its state and the pose its prefab built it with. A
// clone destroyed by other means (a scene unload) leaves its pool's lists through OnDestroy.
class ObjectPool::Member final : public Component {
 public:
  void OnDestroy() override {
    auto gone = [this](const Ref<GameObject>& r) { return !r || r.Get() == &gameObject(); };
    std::erase_if(pool->spawned, gone);
    std::erase_if(pool->waiting, gone);
  }

  Pool* pool = nullptr;
  bool waiting = false;
  Vector3 position{0.0f};
  Quaternion rotation{kIdentityRotation};
  Vector3 scale{1.0f};
};

namespace {

void RunHooks(GameObject& root, void (IPoolable::*hook)()) {
  // Hooks may destroy components of the tree: each is checked before its call. They may also
  // spawn or despawn other objects, whose hooks go on top of the same kept stack, so that
  // running hooks allocates nothing once the lists have grown to a tree's size.
  static std::vector<IPoolable*> found;
  static std::vector<std::pair<Ref<Component>, IPoolable*>> targets;
  const std::size_t base = targets.size();
  root.GetComponentsInChildren<IPoolable>(found, true);
  for (IPoolable* p : found) targets.emplace_back(dynamic_cast<Component*>(p), p);
  for (std::size_t i = base; i < targets.size(); ++i) {
    if (targets[i].first) (targets[i].second->*hook)();
  }
  targets.resize(base);
}

}  // namespace

ObjectPool::ObjectPool() = default;
ObjectPool::~ObjectPool() = default;

ObjectPool& ObjectPool::Instance() { return Engine::Instance().Get<ObjectPool>(); }

ObjectPool::Pool& ObjectPool::PoolFor(const Prefab& prefab) {
  auto it = pools.find(prefab.name);
  if (it == pools.end()) {
    auto pool = std::make_unique<Pool>();
    pool->name = prefab.name;
    it = pools.emplace(prefab.name, std::move(pool)).first;
  }
  return *it->second;
}

const ObjectPool::Pool* ObjectPool::FindPool(std::string_view name) const {
  auto it = pools.find(name);
  return it == pools.end() ? nullptr : it->second.get();
}

Transform& ObjectPool::Container(Pool& pool) {
  if (!pool.container) {
    GameObject* go = GameObject::Create("Pool " + pool.name);
    DontDestroyOnLoad(go);
    pool.container = go;
  }
  return pool.container->transform();
}

GameObject* ObjectPool::Spawn(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
  return Acquire(prefab, parent, worldPositionStays, std::nullopt);
}

GameObject* ObjectPool::Spawn(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                              Transform* parent) {
  return Acquire(prefab, parent, false, std::make_pair(position, rotation));
}

GameObject* ObjectPool::Acquire(const Prefab& prefab, Transform* parent, bool worldPositionStays,
                                const std::optional<std::pair<Vector3, Quaternion>>& pose) {
  Pool& pool = PoolFor(prefab);
  GameObject* clone = nullptr;
  while (clone == nullptr && !pool.waiting.empty()) {
    clone = pool.waiting.back().Get();
    pool.waiting.pop_back();
  }
  Member* member = nullptr;
  {
    // A new clone wakes when this scope closes, already placed, as Instantiate does it.
    Engine::BuildScope scope;
    if (clone == nullptr) {
      clone = Instantiate(prefab);
      member = clone->AddComponent<Member>();
      member->pool = &pool;
      Transform& t = clone->transform();
      member->position = t.localPosition();
      member->rotation = t.localRotation();
      member->scale = t.localScale();
    } else {
      member = clone->GetComponent<Member>();
      // Back at the root of the active scene with the built pose, as a fresh clone starts; one
      // placed under a parent in its local pose goes there straight, taking no root slot.
      Transform& t = clone->transform();
      if (parent != nullptr && !worldPositionStays) {
        t.SetParent(parent, false);
      } else {
        t.SetParent(nullptr, false);
        SceneManager::MoveGameObjectToScene(*clone, SceneManager::GetActiveScene());
      }
      t.SetLocalPosition(member->position);
      t.SetLocalRotation(member->rotation);
      t.SetLocalScale(member->scale);
    }
    if (parent != nullptr) clone->transform().SetParent(parent, worldPositionStays);
    if (pose) clone->transform().SetPositionAndRotation(pose->first, pose->second);
    member->waiting = false;
    pool.spawned.emplace_back(clone);
  }
  Ref<GameObject> ref(clone);
  clone->SetActive(true);
  if (ref) RunHooks(*clone, &IPoolable::OnSpawned);
  return ref.Get();
}

bool ObjectPool::Despawn(GameObject* clone) {
  if (clone == nullptr || clone->IsDestroyed()) return false;
  Member* member = clone->GetComponent<Member>();
  if (member == nullptr) {
    Log::Warning("ObjectPool: cannot despawn \"{}\", no pool made it", clone->name());
    return false;
  }
  if (member->waiting) return false;
  member->waiting = true;
  Pool& pool = *member->pool;
  const auto it = std::find_if(pool.spawned.begin(), pool.spawned.end(),
                               [clone](const Ref<GameObject>& r) { return r.Get() == clone; });
  if (it != pool.spawned.end()) pool.spawned.erase(it);

  Ref<GameObject> ref(clone);
  RunHooks(*clone, &IPoolable::OnDespawned);
  if (ref) clone->SetActive(false);
  if (!ref) return true;
  clone->transform().SetParent(&Container(pool), false);
  pool.waiting.push_back(ref);
  return true;
}

bool ObjectPool::IsSpawned(const GameObject* object) const {
  if (object == nullptr || object->IsDestroyed()) return false;
  const Member* member = object->GetComponent<Member>();
  return member != nullptr && !member->waiting;
}

void ObjectPool::DespawnAll(Pool& pool) {
  const std::vector<Ref<GameObject>> clones = pool.spawned;
  for (const Ref<GameObject>& clone : clones) Despawn(clone.Get());
}

void ObjectPool::DespawnAll(const Prefab& prefab) {
  if (auto it = pools.find(prefab.name); it != pools.end()) DespawnAll(*it->second);
}

void ObjectPool::DespawnAll() {
  for (auto& [name, pool] : pools) DespawnAll(*pool);
}

std::size_t ObjectPool::Clear(Pool& pool) {
  const std::vector<Ref<GameObject>> clones = std::move(pool.waiting);
  pool.waiting.clear();
  for (const Ref<GameObject>& clone : clones) Destroy(clone.Get());
  return clones.size();
}

std::size_t ObjectPool::Clear(const Prefab& prefab) {
  if (auto it = pools.find(prefab.name); it != pools.end()) return Clear(*it->second);
  return 0;
}

std::size_t ObjectPool::Clear() {
  std::size_t cleared = 0;
  for (auto& [name, pool] : pools) cleared += Clear(*pool);
  return cleared;
}

std::size_t ObjectPool::SpawnedCount(const Prefab& prefab) const {
  const Pool* pool = FindPool(prefab.name);
  if (pool == nullptr) return 0;
  return static_cast<std::size_t>(std::count_if(pool->spawned.begin(), pool->spawned.end(),
                                                [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

std::size_t ObjectPool::WaitingCount(const Prefab& prefab) const {
  const Pool* pool = FindPool(prefab.name);
  if (pool == nullptr) return 0;
  return static_cast<std::size_t>(std::count_if(pool->waiting.begin(), pool->waiting.end(),
                                                [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

}  // namespace engine
