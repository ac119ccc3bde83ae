// Canvases in the rendered frame: each camera's draw list carries the quads of the canvases
// placed in front of it, the overlays go once over the last camera, and the quads are what
// the toolkit's own draw list says.
#include "engine/core/Objects.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine::testing {
namespace {

std::vector<std::uint64_t> Sources(const std::vector<UiQuad>& quads) {
  std::vector<std::uint64_t> out;
  for (const UiQuad& q : quads) out.push_back(q.source);
  return out;
}

TEST_F(UiTest, EachCameraDrawsItsCanvasesAndTheLastOneTheOverlays) {
  auto makeCamera = [](const std::string& name, float depth) {
    auto* camera = GameObject::Create(name)->AddComponent<Camera>();
    camera->depth = depth;
    return camera;
  };
  Camera* board = makeCamera("board", 0.0f);
  Camera* hud = makeCamera("hud", 1.0f);
  Canvas& boardCanvas = MakeCanvas("board canvas");
  boardCanvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
  boardCanvas.SetWorldCamera(board);
  Image& label = MakeImage(boardCanvas.rectTransform(), "cell label", {0, 0}, {100, 50});
  Canvas& overlay = MakeCanvas("overlay", 3);
  Image& pause = MakeImage(overlay.rectTransform(), "pause");
  Image& coins = MakeImage(overlay.rectTransform(), "coins", {200, 0});

  RenderSystem& render = RenderSystem::Instance();
  DrawList list;
  render.BuildDrawList(*board, list);
  ASSERT_EQ(Sources(list.ui), (std::vector<std::uint64_t>{label.GetInstanceID()}));
  EXPECT_EQ(list.ui[0].vertices, QuadsOf(label).at(0).vertices) << "the toolkit's own quad, in screen pixels";
  EXPECT_NEAR(list.ui[0].vertices[2].position.x - list.ui[0].vertices[0].position.x, 100, 1e-3f)
      << "a camera canvas covers the camera's pixels";
  render.BuildDrawList(*hud, list);
  EXPECT_TRUE(list.ui.empty()) << "no canvas faces the second camera";
  std::vector<UiQuad> overlays;
  CanvasSystem::Get().AppendOverlayQuads(overlays);
  EXPECT_EQ(Sources(overlays), (std::vector<std::uint64_t>{pause.GetInstanceID(), coins.GetInstanceID()}));

  render.drawOnNullDevice = true;
  world.Step();
  EXPECT_EQ(render.FrameDrawLists(), 2);
  EXPECT_EQ(render.FrameStats().uiQuads, 3);
  label.SetColor(Color::Clear());
  DestroyImmediate(&coins.gameObject());
  world.Step();
  EXPECT_EQ(render.FrameStats().uiQuads, 1) << "changes show in the next frame";

  // Once the board camera is off, its canvas draws as an overlay.
  label.SetColor(Color::White());
  board->SetEnabled(false);
  world.Step();
  EXPECT_EQ(render.FrameDrawLists(), 1);
  EXPECT_EQ(render.FrameStats().uiQuads, 2);
  render.drawOnNullDevice = false;
}

}  // namespace
}  // namespace engine::testing
