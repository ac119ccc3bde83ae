// Streamed assets: decoding materials, atlases, texts, textures and audio clips from what a load read.
#include "engine/stream/StreamedAssets.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioFile.hpp"

namespace engine {
namespace {

// Turns the bytes of a loaded file into a new asset, or throws; StartLoad catches the exception
// and fails the operation with its text. Materials and atlases go through ParseObject, which
// refuses anything but a JSON object, and then read optional fields with defaults. Texts are taken
// as they are, while images and sounds are handed to their own decoders. Nothing is cached or
// shared here: that is left to the caller.
nlohmann::json ParseObject(const std::string& bytes, const ResourceLocation& where) {
  try {
    nlohmann::json document = nlohmann::json::parse(bytes);
    if (!document.is_object()) throw std::runtime_error(where.location + ": not a JSON object");
    return document;
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(where.location + ": not JSON (" + e.what() + ")");
  }
}

// Only a missing field gives the fallback; one that is present but malformed, or not a string,
// throws.
Color ParseColor(const nlohmann::json& document, const char* field, Color fallback, const ResourceLocation& where) {
  if (!document.contains(field)) return fallback;
  const auto& value = document[field];
  const std::string text = value.is_string() ? value.get<std::string>() : std::string();
  unsigned rgb = 0;
  // The length is tested first, so that `text[0]` and the six digits after it exist. "#FF8800"
  // gives 0xFF8800.
  const auto [end, error] =
      text.size() == 7 && text[0] == '#' ? std::from_chars(text.data() + 1, text.data() + 7, rgb, 16)
                                         : std::from_chars_result{text.data(), std::errc::invalid_argument};
  // from_chars stops without an error at the first character that is no hex digit: "#FF88GG"
  // parses as FF88, and only the comparison of `end` refuses it.
  if (error != std::errc() || end != text.data() + text.size())
    throw std::runtime_error(where.location + ": \"" + field + "\" is not a colour like \"#FF8800\"");
  return Color::Hex(rgb);
}

// The span borrows the string's memory, so it must not outlive `bytes`.
std::span<const std::uint8_t> Bytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

// Without a "name" the material is named after its key; a name that is not a string makes the JSON
// library throw.
std::shared_ptr<Material> StreamedAsset<Material>::Decode(const std::string& bytes, const ResourceLocation& where) {
  const nlohmann::json document = ParseObject(bytes, where);
  auto material = std::make_shared<Material>(document.value("name", where.key), ParseColor(document, "color", Color::White(), where));
  material->emissionColor = ParseColor(document, "emission", Color::Black(), where);
  return material;
}

// Only the texture's file name is recorded; `image` stays null here.
std::shared_ptr<SpriteAtlas> StreamedAsset<SpriteAtlas>::Decode(const std::string& bytes, const ResourceLocation& where) {
  const nlohmann::json document = ParseObject(bytes, where);
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->name = document.value("name", where.key);
  if (document.contains("texture")) {
    const auto& texture = document["texture"];
    const std::string file = texture.is_string() ? texture.get<std::string>() : std::string();
    const std::filesystem::path path(file);
    // "sub/icons.png" is refused because its filename is just "icons.png". "." and ".." equal
    // their own filename and need tests of their own, and a value that is not a string has become
    // empty above.
    if (file.empty() || path.filename() != path || file == "." || file == "..")
      throw std::runtime_error(where.location + ": \"texture\" is not the name of a file next to the atlas");
    atlas->texture = file;
  }
  if (document.contains("sprites")) {
    if (!document["sprites"].is_object()) throw std::runtime_error(where.location + ": \"sprites\" is not an object");
    for (const auto& [name, rect] : document["sprites"].items()) {
      // The array and size tests come before the elements are looked at, and they make the four
      // indexed reads below valid.
      if (!rect.is_array() || rect.size() != 4 || !std::all_of(rect.begin(), rect.end(), [](const auto& v) { return v.is_number(); }))
        throw std::runtime_error(where.location + ": sprite \"" + name + "\" is not [x, y, width, height]");
      atlas->sprites[name] = Rect{rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>()};
    }
  }
  return atlas;
}

// Any content is accepted, with no parsing or encoding check; an empty file gives an empty text.
std::shared_ptr<TextAsset> StreamedAsset<TextAsset>::Decode(const std::string& bytes, const ResourceLocation&) {
  return std::make_shared<TextAsset>(TextAsset{bytes});
}

std::shared_ptr<Texture2D> StreamedAsset<Texture2D>::Decode(const std::string& bytes, const ResourceLocation& where) {
  auto texture = std::make_shared<Texture2D>();
  std::string error;
  if (!texture->LoadImage(Bytes(bytes), &error)) throw std::runtime_error(where.location + ": " + error);
  texture->name = where.key;
  return texture;
}

std::shared_ptr<const AudioClip> StreamedAsset<const AudioClip>::Decode(const std::string& bytes,
                                                                       const ResourceLocation& where) {
  // AudioFileError is rethrown with the location in front, so that the failure reason names the
  // file.
  try {
    return AudioFile::Decode(Bytes(bytes), where.key);
  } catch (const AudioFileError& e) {
    throw std::runtime_error(where.location + ": " + e.what());
  }
}

}  // namespace engine
