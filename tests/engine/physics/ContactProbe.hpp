// Test helpers: a component that records the trigger contacts it receives, and builders
// for collider objects.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

#include <string>
#include <vector>

namespace engine::testing {

inline std::vector<std::string>& Contacts() {
  static std::vector<std::string> log;
  return log;
}

// Records "receiver+other" on enter and "receiver-other" on exit (object names).
class ContactProbe : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Contacts().push_back(gameObject().name() + "+" + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { Contacts().push_back(gameObject().name() + "-" + other.gameObject().name()); }
};

struct ColliderDef {
  Vector3 position{0.0f};
  Vector3 size{1.0f};  // box edges, or the sphere's diameter in x
  bool sphere = false;
  bool trigger = true;
  bool rigidbody = false;
  int layer = 0;
  Transform* parent = nullptr;
};

// An object with a collider (and a ContactProbe) at a world position.
inline GameObject* MakeCollider(const std::string& name, const ColliderDef& def) {
  GameObject* go = GameObject::Create(name, def.parent);
  go->transform().SetPosition(def.position);
  go->SetLayer(def.layer);
  if (def.rigidbody) go->AddComponent<Rigidbody>();
  Collider* collider = nullptr;
  if (def.sphere) {
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(def.size.x * 0.5f);
    collider = sphere;
  } else {
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(def.size);
    collider = box;
  }
  collider->SetIsTrigger(def.trigger);
  go->AddComponent<ContactProbe>();
  return go;
}

}  // namespace engine::testing
