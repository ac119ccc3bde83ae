// The two feedbacks of the framework: a word and an emoji, and the emoji pictures by type.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/UiSprite.hpp"
#include "game/ui/BaseFeedback.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace OrvelGames::Systems::Feedback {

enum class EmojiType {
  None = 0,
  Shy = 1,
  LipOutFace = 2,
  HeartEyes = 3,
  GlassFace = 4,
  SphereEyeLaugh = 5,
  SlitEye = 6,
  CrySmiling = 7,
  ElipticalEye = 8,
  SlitEye2 = 9,
  SweatingFace = 10,
  LoudCrying = 11,
  OneEyeSlit = 12,
  Muck = 13,
  RollCrySmiling = 14,
  SimpleSmile = 15,
  Sad = 16,
};

std::string_view EmojiTypeName(EmojiType type);

struct EmojiDetail {
  engine::UiSprite emojiSprite;
  EmojiType type = EmojiType::None;
};

// A data asset: the picture of each emoji type.
struct EmojiSpriteData {
  std::vector<EmojiDetail> emojiDetails;

  // The sprite of the first detail of that type, or none.
  std::optional<engine::UiSprite> GetSprite(EmojiType emojiType) const;
};

class TextFeedback : public BaseFeedback {
 public:
  engine::Ref<engine::Text> textMesh;

  const std::string& Text() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  float CharacterSpacing() const { return characterSpacing; }
  void SetCharacterSpacing(float value) { characterSpacing = value; }
  const engine::Color& Color() const { return color; }
  void SetColor(const engine::Color& value) { color = value; }

 protected:
  void SetDefaults() override;
  void OnPreAppear() override;
  void OnAppearingComplete() override;

 private:
  std::string text = "Feedback";
  float characterSpacing = 0.0f;
  engine::Color color = engine::Color::Black();
};

class EmojiFeedback : public BaseFeedback {
 public:
  engine::Ref<engine::Image> image;
  std::shared_ptr<const EmojiSpriteData> emojiSpriteData;

  EmojiType emojiType() const { return type; }
  EmojiFeedback* SetEmojiType(EmojiType value) {
    type = value;
    return this;
  }

 protected:
  void SetDefaults() override;
  void OnPreAppear() override;

 private:
  EmojiType type = EmojiType::None;
};

}  // namespace OrvelGames::Systems::Feedback
