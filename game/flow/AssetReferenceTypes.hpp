// The asset reference types of the game: typed references to a sprite atlas (with its
// texture), a material, a texture and an audio clip, and ComponentReference<TComponent>, a
// reference to an object template that is only accepted when the template carries a TComponent.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"
#include "engine/stream/AssetReference.hpp"
#include "engine/stream/StreamScheduler.hpp"
#include "engine/ui/UiSprite.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrvelGames::Systems::AssetLoading::AssetReferenceTypes {

// Its load loads the atlas and then, through streaming as well, the texture it names (next to
// the atlas's file), completing with a copy of the atlas whose image is that texture;
// releasing it releases all three loads.
class AssetReferenceAtlas : public engine::AssetReferenceT<engine::SpriteAtlas> {
 public:
  using AssetReferenceT::AssetReferenceT;
  using AtlasHandle = engine::AsyncOperationHandle<std::shared_ptr<engine::SpriteAtlas>>;

  AtlasHandle LoadAssetAsync() {
    if (chain->handle.IsValid()) {
      engine::Log::Error("The asset reference {} is loaded already; its load is Handle()", Key());
      return chain->handle;
    }
    auto op = std::make_shared<engine::StreamOperation<std::shared_ptr<engine::SpriteAtlas>>>();
    chain->handle = AtlasHandle(op);
    engine::StreamScheduler::RunRoutine(Build(op, AssetReferenceT::LoadAssetAsync(), chain));
    return chain->handle;
  }
  bool IsValid() const { return chain->handle.IsValid(); }
  const AtlasHandle& Handle() const { return chain->handle; }
  std::shared_ptr<engine::SpriteAtlas> Asset() const {
    return chain->handle.IsValid() && chain->handle.IsDone() ? chain->handle.Result() : nullptr;
  }
  void ReleaseAsset() {
    if (chain->handle.IsValid()) engine::AssetStreaming::Release(chain->handle);
    chain->handle = {};
    if (chain->texture.IsValid()) engine::AssetStreaming::Release(chain->texture);
    chain->texture = {};
    AssetReferenceT::ReleaseAsset();
  }
  // The loaded atlas's sprite of that name over its texture; none before the load is done or
  // for a name the atlas lacks.
  std::optional<engine::UiSprite> GetSprite(const std::string& name) const;

 private:
  struct Chain {
    AtlasHandle handle;
    engine::AsyncOperationHandle<std::vector<std::shared_ptr<engine::Texture2D>>> texture;
  };
  static engine::Routine Build(std::shared_ptr<engine::StreamOperation<std::shared_ptr<engine::SpriteAtlas>>> keep,
                               AtlasHandle atlasLoad, std::shared_ptr<Chain> chain);

  std::shared_ptr<Chain> chain = std::make_shared<Chain>();
};

class AssetReferenceMaterial : public engine::AssetReferenceT<engine::Material> {
 public:
  using AssetReferenceT::AssetReferenceT;
};

class AssetReferenceTexture : public engine::AssetReferenceT<engine::Texture2D> {
 public:
  using AssetReferenceT::AssetReferenceT;
};

class AssetReferenceAudioClip : public engine::AssetReferenceT<const engine::AudioClip> {
 public:
  using AssetReferenceT::AssetReferenceT;
};

// Its load loads the template and then builds one copy of it, inactive and out of sight,
// completing with that copy's TComponent; releasing it releases both loads and destroys the
// copy. Instances it makes are destroyed by ReleaseInstance.
template <class TComponent>
class ComponentReference : public engine::AssetReferenceT<const engine::Prefab> {
 public:
  using AssetReferenceT::AssetReferenceT;

  engine::AsyncOperationHandle<TComponent*> LoadAssetAsync() {
    if (chain->handle.IsValid()) {
      engine::Log::Error("The asset reference {} is loaded already; its load is Handle()", Key());
      return chain->handle;
    }
    auto op = std::make_shared<engine::StreamOperation<TComponent*>>();
    chain->handle = engine::AsyncOperationHandle<TComponent*>(op);
    engine::StreamScheduler::RunRoutine(Build(op, AssetReferenceT::LoadAssetAsync(), chain));
    return chain->handle;
  }
  bool IsValid() const { return chain->handle.IsValid(); }
  const engine::AsyncOperationHandle<TComponent*>& Handle() const { return chain->handle; }

  bool ValidateAsset(const engine::GameObject* object) const {
    return object != nullptr && object->GetComponent<TComponent>() != nullptr;
  }
  // A path names no object to look at.
  bool ValidateAsset(const std::string&) const { return false; }

  void ReleaseAsset() {
    if (chain->handle.IsValid()) engine::AssetStreaming::Release(chain->handle);
    chain->handle = {};
    AssetReferenceT::ReleaseAsset();
    if (chain->copy) engine::DestroyImmediate(chain->copy.Get());
    chain->copy = nullptr;
  }
  // A new active instance of the loaded template, or null before the load is done.
  engine::GameObject* Instantiate(engine::Transform* parent = nullptr) {
    const engine::Prefab* prefab = AssetReferenceT::Asset().get();
    return prefab == nullptr ? nullptr : engine::Instantiate(*prefab, parent);
  }
  // Destroys an instance through the library and releases the reference's loads.
  void ReleaseInstance(engine::GameObject* instance) {
    if (instance != nullptr) engine::Destroy(instance);
    ReleaseAsset();
  }

 private:
  struct Chain {
    engine::AsyncOperationHandle<TComponent*> handle;
    engine::Ref<engine::GameObject> copy;  // the loaded template's copy, under a hidden holder
  };

  static engine::Routine Build(std::shared_ptr<engine::StreamOperation<TComponent*>> keep,
                               engine::AsyncOperationHandle<std::shared_ptr<const engine::Prefab>> templateLoad,
                               std::shared_ptr<Chain> chain) {
    engine::StreamOperation<TComponent*>* op = keep.get();
    while (!templateLoad.IsDone()) {
      op->percent = templateLoad.CompletionFraction() * 0.9f;
      co_await engine::NextFrame{};
    }
    const auto fail = [op](std::string why) {
      op->error = std::move(why);
      op->status = engine::AsyncOperationStatus::Failed;
      op->done = true;
    };
    if (templateLoad.Status() != engine::AsyncOperationStatus::Succeeded) {
      fail(templateLoad.FailureReason());
      co_return;
    }
    engine::GameObject* holder = engine::GameObject::Create("ComponentReference");
    holder->SetActive(false);
    engine::GameObject* copy = engine::Instantiate(*templateLoad.Result(), &holder->transform());
    TComponent* component = copy->GetComponentInChildren<TComponent>(true);
    if (component == nullptr) {
      engine::DestroyImmediate(holder);
      fail("the template \"" + templateLoad.Result()->name + "\" carries no such component");
      co_return;
    }
    chain->copy = holder;
    op->result = component;
    op->status = engine::AsyncOperationStatus::Succeeded;
    op->percent = 1.0f;
    op->done = true;
  }

  std::shared_ptr<Chain> chain = std::make_shared<Chain>();
};

}  // namespace OrvelGames::Systems::AssetLoading::AssetReferenceTypes
