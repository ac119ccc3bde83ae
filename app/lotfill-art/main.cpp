// lotfill-art: bakes the game's painted art into the image files that content ships.
//   lotfill-art icon-atlas content/assets/atlases/Icons.json
// paints the atlas's sprites and writes the texture the atlas names, next to it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/templates/IconAtlasArt.hpp"
#include "engine/stream/StreamedAssets.hpp"

namespace {

// Reads the atlas description, paints its sprites and writes the PNG, returning the process's exit
// code. Anything thrown while decoding, painting or encoding ends in the catch below, before the
// output file has been opened, so an earlier texture survives such a failure.
int BakeIconAtlas(const std::filesystem::path& atlasFile) {
  std::ifstream in(atlasFile, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "lotfill-art: %s cannot be read\n", atlasFile.string().c_str());
    return 1;
  }
  // The braces matter: with parentheses this line would declare a function instead of reading the
  // whole file into a string.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    const auto atlas = engine::StreamedAsset<engine::SpriteAtlas>::Decode(
        bytes, {.key = "Icons", .location = atlasFile.string(), .type = "SpriteAtlas", .labels = {}});
    const std::vector<std::uint8_t> png = content::templates::PaintIconAtlas(*atlas)->EncodeToPNG();
    // The texture name is taken relative to the atlas file's folder, not to the working directory.
    const std::filesystem::path out = atlasFile.parent_path() / atlas->texture;
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // This also covers a file that could not be opened, since writing to a failed stream does
    // nothing and leaves it failed.
    if (!file) {
      std::fprintf(stderr, "lotfill-art: %s cannot be written\n", out.string().c_str());
      return 1;
    }
    std::printf("lotfill-art: wrote %s\n", out.string().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lotfill-art: %s\n", e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Bakes Lotfill's painted art into image files"};
  app.require_subcommand(1);
  std::filesystem::path atlasFile;
  CLI::App* iconAtlas = app.add_subcommand("icon-atlas", "Paint a sprite atlas's texture from the game's icons");
  iconAtlas->add_option("atlas", atlasFile, "The atlas's JSON file")->required();
  // Returns from main by itself on bad arguments or --help. Past it the one required subcommand
  // has been given, so no check of which is needed.
  CLI11_PARSE(app, argc, argv);
  return BakeIconAtlas(atlasFile);
}
