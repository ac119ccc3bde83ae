// The level camera on real boards: in a portrait, a landscape and a wide, short screen, every
// corner of the board and the front vehicle of every queue are in view, below the level's
// heading, and the board fills a good part of it, whatever the board's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/levels/LevelFile.hpp"
#include "content/scenes/LevelRun.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/board/Constants.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "tests/support/World.hpp"

namespace content {
namespace {

// A board of road, one queue of two cars under every column, and the shipped levels' margins.
LevelFile Board(int width, int height) {
  std::string rows;
  std::string queues;
  for (int y = 0; y < height; ++y) rows += std::string(y ? "," : "") + "\"" + std::string(width, '.') + "\"";
  for (int x = 0; x < width; ++x) queues += std::string(x ? "," : "") + "[1, 1]";
  return LevelFile::Parse(R"({"id": "1", "grid": [)" + rows + R"(], "queues": [)" + queues +
                              R"(], "margins": {"topRight": [0.25,0,0.3], "topLeft": [-0.25,0,0.3],
                                 "bottomRight": [0.25,0,-2.6], "bottomLeft": [-0.25,0,-2.6]}})",
                          "board");
}

TEST(LevelFraming, BoardAndQueueFrontsStayInViewInBothOrientations) {
  const std::filesystem::path levels = std::filesystem::path(LOTFILL_SOURCE_DIR) / "content" / "levels";
  const LevelFile boards[] = {LevelFile::Read(levels / "001.json"), LevelFile::Read(levels / "009.json"),
                              LevelFile::Read(levels / "012.json"), Board(10, 12), Board(12, 3), Board(3, 12)};
  const struct {
    int width, height;
  } screens[] = {{1080, 1920}, {1920, 1080}, {1280, 200}};
  for (const auto& screen : screens) {
    for (const LevelFile& level : boards) {
      SCOPED_TRACE(std::to_string(level.width) + "x" + std::to_string(level.height) + " on " +
                   std::to_string(screen.width) + "x" + std::to_string(screen.height));
      engine::testing::World world;
      engine::Screen::SetSize(screen.width, screen.height);
      StartLevel(level, [&] { world.Step(); });
      const engine::GameObject* cameraObject = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG);
      ASSERT_NE(cameraObject, nullptr);
      const auto* camera = cameraObject->GetComponent<engine::Camera>();
      // The heading's band: from the top of the screen to the bottom of its rectangle.
      const engine::GameObject* heading = engine::Find("LevelText");
      ASSERT_NE(heading, nullptr);
      const auto& rect = *heading->GetComponent<engine::RectTransform>();
      const float scale = engine::FindObjectOfType<engine::Canvas>()->scaleFactor();
      const float below = 1.0f - scale * (rect.sizeDelta().y - rect.anchoredPosition().y) /
                                     static_cast<float>(screen.height);  // viewport under it

      std::vector<engine::Vector3> points;
      const float halfWidth = static_cast<float>(level.width) * 0.5f;
      const float halfHeight = static_cast<float>(level.height) * 0.5f;
      for (const float x : {-halfWidth, halfWidth})
        for (const float z : {-halfHeight, halfHeight}) points.push_back({x, 0.0f, z});
      for (auto* vehicle : engine::FindObjectsOfType<OrvelGames::Vehicle::BlockVehicle>()) {
        if (vehicle->IsFirstInQueue) points.push_back(vehicle->Blocks.front()->position());
      }
      ASSERT_GT(points.size(), 4u);
      float widest = 0.0f;
      for (const engine::Vector3& p : points) {
        const engine::Vector3 v = camera->WorldToViewportPoint(p);
        EXPECT_GT(v.x, 0.0f);
        EXPECT_LT(v.x, 1.0f);
        EXPECT_GT(v.y, 0.0f);
        EXPECT_LT(v.y, below) << "under the heading";
        widest = std::max({widest, std::abs(v.x - 0.5f), std::abs(v.y - 0.5f)});
      }
      EXPECT_GT(widest, 0.18f) << "the board and its queues fill much of the view";
    }
  }
}

}  // namespace
}  // namespace content
