// Level JSON reading through the engine's document reader.
#include "content/levels/LevelJson.hpp"

#include "content/levels/LevelFile.hpp"
#include "engine/serial/DocumentReader.hpp"

namespace content {

// Hands the text to the engine's reader and turns a failure into a LevelFileError placed by the
// offset the reader gives; a good document is moved out, not copied.
nlohmann::json ParseLevelJson(std::string_view text, const std::string& name) {
  engine::serial::ParsedDocument parsed = engine::serial::ParseJsonDocument(text, MAX_LEVEL_JSON_DEPTH);
  if (!parsed.document) {
    throw LevelFileError(name, TextPosition(text, parsed.errorOffset), "bad JSON: " + parsed.error);
  }
  return std::move(*parsed.document);
}

}  // namespace content
