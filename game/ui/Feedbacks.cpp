// The word and emoji feedbacks' own reset and appearance.
#include "game/ui/Feedbacks.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"

#include <array>

namespace OrvelGames::Systems::Feedback {

// Supplies the emoji lookups and the steps the two feedbacks add to the base sequence. Each
// override runs the base step first, then its own. Settings are only stored when set and reach the
// label or image just before appearing, so a text, colour or emoji changed later waits for the
// next appearance.
std::string_view EmojiTypeName(EmojiType type) {
  static constexpr std::array<std::string_view, 17> names{
      "None",   "Shy",         "LipOutFace",   "HeartEyes",  "GlassFace", "SphereEyeLaugh",
      "SlitEye", "CrySmiling", "ElipticalEye", "SlitEye2",   "SweatingFace", "LoudCrying",
      "OneEyeSlit", "Muck",    "RollCrySmiling", "SimpleSmile", "Sad"};
  // A negative value turns into a huge index, so the one bounds check covers both ends.
  const auto index = static_cast<std::size_t>(type);
  return index < names.size() ? names[index] : "Unknown";
}

std::optional<engine::UiSprite> EmojiSpriteData::GetSprite(EmojiType emojiType) const {
  for (const EmojiDetail& detail : emojiDetails) {
    if (detail.type == emojiType) return detail.emojiSprite;
  }
  return std::nullopt;
}

void TextFeedback::SetDefaults() {
  BaseFeedback::SetDefaults();
  text = "Feedback";
  characterSpacing = 0.0f;
  color = engine::Color::Black();
}

void TextFeedback::OnPreAppear() {
  BaseFeedback::OnPreAppear();
  if (textMesh) {
    textMesh->SetText(text);
    textMesh->SetColor(color);
  }
}

void TextFeedback::OnAppearingComplete() {
  BaseFeedback::OnAppearingComplete();
  if (!textMesh) return;
  engine::Text* label = textMesh.Get();
  // Spacing is read only now, after appearing, and animates over the feedback's duration.
  // Resetting it to zero keeps the stretched spacing from carrying over to the label's next use.
  engine::UiTweens::CharacterSpacing(*label, characterSpacing, Duration()).OnComplete([label] {
    label->SetCharacterSpacing(0.0f);
  });
}

void EmojiFeedback::SetDefaults() {
  BaseFeedback::SetDefaults();
  if (type == EmojiType::None) isInitialized = false;
}

void EmojiFeedback::OnPreAppear() {
  BaseFeedback::OnPreAppear();
  engine::Log::Info("{}", EmojiTypeName(type));
  if (!image) return;
  const auto sprite = emojiSpriteData != nullptr ? emojiSpriteData->GetSprite(type) : std::nullopt;
  image->SetSprite(sprite);
  // A type without a picture hides the image instead of drawing it without a sprite.
  image->SetEnabled(sprite.has_value());
}

}  // namespace OrvelGames::Systems::Feedback
