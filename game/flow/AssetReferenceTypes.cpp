// Asset reference types: the atlas's chained load of its texture, and its sprites.
#include "game/flow/AssetReferenceTypes.hpp"

#include <filesystem>

namespace OrvelGames::Systems::AssetLoading::AssetReferenceTypes {

engine::Routine AssetReferenceAtlas::Build(std::shared_ptr<engine::StreamOperation<std::shared_ptr<engine::SpriteAtlas>>> keep,
                                           AtlasHandle atlasLoad, std::shared_ptr<Chain> chain) {
  engine::StreamOperation<std::shared_ptr<engine::SpriteAtlas>>* op = keep.get();
  const auto fail = [op](std::string why) {
    op->error = std::move(why);
    op->status = engine::AsyncOperationStatus::Failed;
    op->done = true;
  };
  while (!atlasLoad.IsDone()) {
    op->percent = atlasLoad.CompletionFraction() * 0.5f;
    co_await engine::NextFrame{};
  }
  if (atlasLoad.Status() != engine::AsyncOperationStatus::Succeeded) {
    fail(atlasLoad.FailureReason());
    co_return;
  }
  const std::shared_ptr<engine::SpriteAtlas> atlas = atlasLoad.Result();
  if (atlas->texture.empty()) {
    fail("the atlas \"" + atlas->name + "\" names no texture");
    co_return;
  }
  // The texture sits next to the atlas's file (the decoder keeps its name a bare file name).
  const std::string folder = std::filesystem::path(atlasLoad.op()->holds.front()).parent_path().generic_string();
  const engine::ResourceLocation texture{.key = atlas->texture,
                                         .location = folder.empty() ? atlas->texture : folder + "/" + atlas->texture,
                                         .type = std::string(engine::StreamedAsset<engine::Texture2D>::TYPE),
                                         .labels = {}};
  chain->texture = engine::AssetStreaming::LoadAssetsAsync<engine::Texture2D>({texture});
  const auto textureLoad = chain->texture;
  while (!textureLoad.IsDone()) {
    op->percent = 0.5f + textureLoad.CompletionFraction() * 0.5f;
    co_await engine::NextFrame{};
  }
  if (textureLoad.Status() != engine::AsyncOperationStatus::Succeeded) {
    fail(textureLoad.FailureReason());
    co_return;
  }
  // A copy: the cached atlas is shared by every load of it and stays as its file says.
  auto loaded = std::make_shared<engine::SpriteAtlas>(*atlas);
  loaded->image = textureLoad.Result().front();
  op->result = std::move(loaded);
  op->status = engine::AsyncOperationStatus::Succeeded;
  op->percent = 1.0f;
  op->done = true;
}

std::optional<engine::UiSprite> AssetReferenceAtlas::GetSprite(const std::string& name) const {
  const std::shared_ptr<engine::SpriteAtlas> atlas = Asset();
  if (atlas == nullptr || atlas->image == nullptr) return std::nullopt;
  const auto rect = atlas->sprites.find(name);
  if (rect == atlas->sprites.end()) return std::nullopt;
  const engine::Rect& r = rect->second;
  const float width = static_cast<float>(atlas->image->Width());
  const float height = static_cast<float>(atlas->image->Height());
  engine::UiSprite sprite = engine::UiSprite::FromTexture(atlas->image);
  // The rectangle counts from the image's top; texture coordinates from its bottom.
  sprite.uv = {r.x / width, (height - r.y - r.height) / height, r.width / width, r.height / height};
  sprite.size = {r.width, r.height};
  return sprite;
}

}  // namespace OrvelGames::Systems::AssetLoading::AssetReferenceTypes
