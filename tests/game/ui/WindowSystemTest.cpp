// Windows: the appear and disappear sequences with their flags, hooks and children, the
// registry and creation from templates, and the loading window with the loading sequence.
#include "game/ui/WindowSystem.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/ILoadingApperable.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::Systems::Windows::testing {
namespace {

using engine::testing::World;
using Loading::ILoadingApperable;
using Loading::LoadingType;
using Loading::LoadingWindow;

// A window that counts its hooks.
class ProbeWindow : public BaseWindow {
 public:
  // Each hook has its own counter, so a test can tell a sequence that started from one that
  // finished, and one run from two.
  int preAppear = 0;
  int appeared = 0;
  int preDisappear = 0;
  int disappeared = 0;

 protected:
  void OnPreAppear() override { ++preAppear; }
  void OnAppearingComplete() override { ++appeared; }
  void OnPreDisappear() override { ++preDisappear; }
  void OnDisappearingComplete() override { ++disappeared; }
};

// Has a type of its own because templates and registered windows are looked up by type; its
// template asks for camera rendering.
class CameraWindow : public BaseWindow {};
// Left out of the template list on purpose, so creating it has to fail.
class MissingWindow : public BaseWindow {};

// A window on a full-screen canvas with a group.
template <class T>
T& BuildWindow(engine::GameObject& root) {
  // The window component is added last, so the rect, canvas and group it works with are already on
  // the object.
  engine::RectTransform::Of(root);
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::CanvasGroup>();
  return *root.AddComponent<T>();
}

// Each test starts in a freshly loaded scene with the Orvel object, a tagged UI camera and a
// window system knowing three templates. No window exists until a test creates one.
class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is static and would carry templates from one test to the next, so it is emptied
    // here and again in TearDown.
    engine::PrefabRegistry::Clear();
    probePrefab = &engine::PrefabRegistry::Register("ProbeWindow", [](engine::GameObject& root) {
      BuildWindow<ProbeWindow>(root);
    });
    cameraPrefab = &engine::PrefabRegistry::Register("CameraWindow", [](engine::GameObject& root) {
      // The mode is set on the window component, not on the canvas; the window system has to carry
      // it over when it creates the window.
      BuildWindow<CameraWindow>(root).cameraRenderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    });
    loadingPrefab = &engine::PrefabRegistry::Register("LoadingWindow", [](engine::GameObject& root) {
      BuildWindow<LoadingWindow>(root);
    });
    // The scene's builder runs at load time and dereferences the three prefab pointers, so the
    // templates must be registered before LoadScene. It also fills in uiCamera for the camera
    // test.
    engine::SceneManager::SetBuildList({{"Scenes/First.scene", [this](engine::Scene) {
                                           engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
                                           engine::GameObject* ui = engine::GameObject::Create("UICamera");
                                           ui->SetTag("UICamera");
                                           uiCamera = ui->AddComponent<engine::Camera>();
                                           auto* system = engine::GameObject::Create("WindowSystem")
                                                              ->AddComponent<WindowSystem>();
                                           system->WindowPrefabs() = {WindowPrefab::Of<ProbeWindow>(*probePrefab),
                                                                      WindowPrefab::Of<CameraWindow>(*cameraPrefab),
                                                                      WindowPrefab::Of<LoadingWindow>(*loadingPrefab)};
                                         }}});
    engine::SceneManager::LoadScene("First");
    // Gives the scene's objects their first frame before a test asks for the window system.
    world.Step();
  }
  void TearDown() override { engine::PrefabRegistry::Clear(); }

  // Dereferences without a check, so it may be used only after SetUp has loaded the scene.
  WindowSystem& windows() { return *Orvel::GetSystem<WindowSystem>(); }

  // Frames until the flag reads true, or -1.
  static int FramesUntil(World& world, const std::function<bool()>& done) {
    // The flag is read before each step, so 0 means it was already true. After 200 frames the -1
    // fails the lower bounds the tests put on the result; where the result is dropped, the
    // expectation that follows catches a timeout.
    for (int frame = 0; frame < 200; ++frame) {
      if (done()) return frame;
      world.Step();
    }
    return -1;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  World world;
  const engine::Prefab* probePrefab = nullptr;
  const engine::Prefab* cameraPrefab = nullptr;
  const engine::Prefab* loadingPrefab = nullptr;
  engine::Camera* uiCamera = nullptr;
};

TEST_F(Windows, AppearAndDisappearSettleTheirFlagsAtTheEndAndIgnoreRepeats) {
  auto* window = windows().ForceGet<ProbeWindow>();
  ASSERT_NE(window, nullptr);
  // Starts from an inactive object, so the check after Appear proves that Appear activates it.
  window->SetActive(false);

  window->Appear();
  window->Appear();  // ignored: an appear is running
  EXPECT_TRUE(window->gameObject().activeSelf());
  EXPECT_TRUE(window->IsAppearing());
  EXPECT_FALSE(window->IsVisible());
  // Input is blocked from the start of the sequence, before the window counts as visible.
  EXPECT_TRUE(window->CanvasGroup()->blocksRaycasts());
  const int frames = FramesUntil(world, [&] { return window->IsVisible(); });
  EXPECT_GE(frames, 2);  // one frame, then the progress routine's frame
  EXPECT_LE(frames, 4);
  EXPECT_FALSE(window->IsAppearing());
  EXPECT_EQ(window->preAppear, 1);
  EXPECT_EQ(window->appeared, 1);

  window->Disappear(std::nullopt, std::nullopt, false);
  // The last argument asks for the object to be deactivated at the end. This call passes true
  // where the running one passed false, so the object still being active below shows that the
  // repeat changed nothing, not even the running call's options.
  window->Disappear(std::nullopt, std::nullopt, true);  // ignored
  EXPECT_TRUE(window->IsVisible());  // changes only at the end of the sequence
  EXPECT_TRUE(window->IsDisappearing());
  EXPECT_GE(FramesUntil(world, [&] { return !window->IsVisible(); }), 2);
  EXPECT_EQ(window->preDisappear, 1);
  EXPECT_EQ(window->disappeared, 1);
  EXPECT_TRUE(window->gameObject().activeSelf());
  EXPECT_FALSE(window->CanvasGroup()->blocksRaycasts());

  // The window is already hidden, yet the call is not ignored: it still deactivates the object.
  window->Disappear(std::nullopt, std::nullopt, true);
  world.Step(5);
  EXPECT_FALSE(window->gameObject().activeSelf());
  EXPECT_EQ(windows().Get<ProbeWindow>(), window);  // stays registered and is reused
  EXPECT_EQ(windows().ForceGet<ProbeWindow>(), window);
}

TEST_F(Windows, AWindowDeactivatedDuringItsAppearCanAppearAgain) {
  auto* window = windows().ForceGet<ProbeWindow>();
  window->Appear();
  // Deactivating stops the appear halfway. The appearing flag has to be cleared as well, or the
  // next Appear would be taken for a repeat and ignored, and the window could never be shown
  // again.
  window->SetActive(false);
  world.Step(5);
  EXPECT_FALSE(window->IsAppearing());
  window->Appear();
  // At least 1 rules out both the timeout's -1 and a window that was visible before the sequence
  // had run.
  EXPECT_GE(FramesUntil(world, [&] { return window->IsVisible(); }), 1);
  // One completion for two calls to Appear: the interrupted run never reaches its final hook.
  EXPECT_EQ(window->appeared, 1);
}

TEST_F(Windows, ChildWindowsFollowTheirParentAndAreNotDeactivatedByIt) {
  engine::GameObject* parentObject = engine::GameObject::Create("Parent");
  auto& parent = BuildWindow<ProbeWindow>(*parentObject);
  engine::RectTransform& childRect = engine::RectTransform::Create("Child", &engine::RectTransform::Of(*parentObject));
  childRect.gameObject().AddComponent<engine::CanvasGroup>();
  // A loading window is used as the child because its fade takes time; a probe would finish within
  // a few frames and could not show that the parent waits.
  auto* child = childRect.gameObject().AddComponent<LoadingWindow>();
  // Inactive before its first frame, the child must still be found by the parent.
  childRect.gameObject().SetActive(false);
  world.Step();
  ASSERT_EQ(parent.Windows().size(), 1u);
  EXPECT_EQ(parent.Windows()[0], child);

  parent.Appear();
  EXPECT_TRUE(child->IsAppearing());
  // The parent waits for its child's 0.3 s fade.
  world.Step(3);
  EXPECT_FALSE(parent.IsVisible());
  // A window without children settles in 2 to 4 frames, so 10 more after the 3 already stepped can
  // only come from waiting for the child.
  EXPECT_GE(FramesUntil(world, [&] { return parent.IsVisible(); }), 10);
  EXPECT_TRUE(child->IsVisible());

  parent.Disappear(std::nullopt, std::nullopt, true);
  EXPECT_TRUE(child->IsDisappearing());
  FramesUntil(world, [&] { return !parent.gameObject().activeSelf(); });
  // Reads the child's own flag, which stays true although its parent is now inactive. The child is
  // hidden through its own disappear sequence, so the parent's request to deactivate is not passed
  // down.
  EXPECT_TRUE(childRect.gameObject().activeSelf());
  EXPECT_FALSE(child->IsVisible());
}

TEST_F(Windows, RegistryFindsTheLastRegisteredWindowOfAType) {
  // Create makes a new window on each call, while ForceGet makes one only if none of the type is
  // registered. Here it finds the first, although no frame has passed since.
  auto* first = windows().Create<ProbeWindow>();
  auto* second = windows().ForceGet<ProbeWindow>();
  EXPECT_EQ(first, second);  // one window even within a frame
  auto* third = windows().Create<ProbeWindow>();
  EXPECT_EQ(windows().Get<ProbeWindow>(), third);
  EXPECT_FALSE(windows().IsVisible<ProbeWindow>());
  // Show by type acts on the window Get returns, the last registered; the first one must stay
  // hidden.
  windows().Show<ProbeWindow>();
  FramesUntil(world, [&] { return third->IsVisible(); });
  EXPECT_TRUE(windows().IsVisible<ProbeWindow>());
  EXPECT_FALSE(first->IsVisible());
  world.Step();  // the windows' first frame registers them again: still once each
  EXPECT_EQ(windows().Windows().size(), 2u);

  // Destroyed at once, not at the end of the frame, so the lookup right after it must already fall
  // back to the earlier window.
  engine::DestroyImmediate(&third->gameObject());
  EXPECT_EQ(windows().Get<ProbeWindow>(), first);
  EXPECT_EQ(windows().Windows().size(), 1u);

  // Nothing registered: no window, no visibility, show and hide do nothing.
  EXPECT_EQ(windows().Get<CameraWindow>(), nullptr);
  EXPECT_FALSE(windows().IsVisible<CameraWindow>());
  windows().Show<CameraWindow>();
  windows().Hide<CameraWindow>();
  // The extension form takes the window pointer itself and has to accept the null that Get returns
  // here.
  IWindowExtentions::Show(windows().Get<CameraWindow>());
}

TEST_F(Windows, AMissingTemplateIsReportedOnEveryCall) {
  const std::string error =
      "Popup prefab can not be found on popupPrefabs List. Please add prefab to list on PopupService!";
  EXPECT_EQ(windows().ForceGet<MissingWindow>(), nullptr);
  EXPECT_EQ(windows().ForceGet<MissingWindow>(), nullptr);
  // Two calls, two reports: a failed lookup is not remembered, and the null result is the caller's
  // to handle.
  EXPECT_EQ(engine::Log::Count(error), 2u);
}

TEST_F(Windows, CameraRenderedTemplatesGetTheUiCameraAndOverlaysStayAsTheyAre) {
  auto* cameraWindow = windows().ForceGet<CameraWindow>();
  ASSERT_NE(cameraWindow, nullptr);
  EXPECT_EQ(cameraWindow->Canvas()->renderMode(), engine::CanvasRenderMode::ScreenSpaceCamera);
  // The camera is the one tagged UICamera in the scene; a canvas in camera mode needs one assigned
  // to be drawn through it.
  EXPECT_EQ(cameraWindow->Canvas()->worldCamera(), uiCamera);
  EXPECT_EQ(cameraWindow->Canvas()->planeDistance(), 100.0f);

  auto* overlay = windows().ForceGet<ProbeWindow>();
  EXPECT_EQ(overlay->Canvas()->renderMode(), engine::CanvasRenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(overlay->Canvas()->worldCamera(), nullptr);
  // Created last, drawn last.
  EXPECT_GT(overlay->transform().GetSiblingIndex(), cameraWindow->transform().GetSiblingIndex());
}

TEST_F(Windows, TheLoadingWindowCoversAtOnceAndFadesInAndOut) {
  auto* loading = windows().ForceGet<LoadingWindow>();
  ASSERT_NE(loading, nullptr);
  // Opaque from creation, before any Appear, so the window can cover the screen without a fade.
  // Appear then drops the alpha to 0 in the same call and fades up from there.
  EXPECT_EQ(loading->CanvasGroup()->alpha(), 1.0f);

  loading->Appear();
  EXPECT_EQ(loading->CanvasGroup()->alpha(), 0.0f);
  // The fade lasts 0.3 s: 0.2 s in, the alpha is strictly between its ends, and at 0.4 s the
  // window has settled.
  world.StepSeconds(0.2);
  EXPECT_FALSE(loading->IsVisible());
  EXPECT_GT(loading->CanvasGroup()->alpha(), 0.0f);
  EXPECT_LT(loading->CanvasGroup()->alpha(), 1.0f);
  world.StepSeconds(0.2);
  EXPECT_TRUE(loading->IsVisible());
  EXPECT_EQ(loading->CanvasGroup()->alpha(), 1.0f);

  loading->Disappear();
  world.StepSeconds(0.15);
  EXPECT_TRUE(loading->CanvasGroup()->blocksRaycasts());  // blocked while it fades
  // 0.15 s was halfway through the fade; this brings the total to 0.4 s, past its end, when input
  // is released.
  world.StepSeconds(0.25);
  EXPECT_FALSE(loading->IsVisible());
  EXPECT_EQ(loading->CanvasGroup()->alpha(), 0.0f);
  EXPECT_FALSE(loading->CanvasGroup()->blocksRaycasts());
}

// An empty component, needed only because a routine has to be started on one.
class Runner : public engine::Component {};

// Runs a routine on a component of its own and steps until it has finished.
bool RunToEnd(World& world, engine::Routine routine) {
  // A separate object owns the routine, so it does not depend on the loading window's own state.
  auto* runner = engine::GameObject::Create("Runner")->AddComponent<Runner>();
  const engine::RoutineHandle handle = runner->StartRoutine(std::move(routine));
  // Gives up after 200 steps, and callers assert the result, so a routine that never ends fails
  // the test instead of hanging it.
  return world.StepUntil([&] { return !engine::Engine::Instance().routines().IsRunning(handle); }, 200);
}

TEST_F(Windows, TheLoadingSequenceRunsOnlyTheHalvesOfItsType) {
  auto* loading = windows().ForceGet<LoadingWindow>();
  struct Case {
    LoadingType type;
    bool shows;
    bool hides;
  };
  for (const Case c : {Case{LoadingType::None, false, false}, Case{LoadingType::InAndOut, true, true},
                       Case{LoadingType::InOnly, true, false}, Case{LoadingType::OutOnly, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Puts the window in the hidden state first, so what is visible after the next call depends on
    // c.type alone. With OutOnly the appearing half is skipped and it stays hidden.
    ASSERT_TRUE(RunToEnd(world, ILoadingApperable::DisappearLoading(loading, LoadingType::OutOnly)));
    ASSERT_TRUE(RunToEnd(world, ILoadingApperable::AppearLoading(loading, c.type)));
    EXPECT_EQ(loading->IsVisible(), c.shows);
    // The mirror step: shown for certain before the hiding half is tried. With InOnly that half is
    // skipped and the window stays visible.
    ASSERT_TRUE(RunToEnd(world, ILoadingApperable::AppearLoading(loading, LoadingType::InOnly)));
    ASSERT_TRUE(RunToEnd(world, ILoadingApperable::DisappearLoading(loading, c.type)));
    EXPECT_EQ(loading->IsVisible(), !c.hides);
    // The hiding half never deactivates the object, so the same window serves the next case.
    EXPECT_TRUE(loading->gameObject().activeSelf());
  }
  // No window: both halves finish at once.
  EXPECT_TRUE(RunToEnd(world, ILoadingApperable::AppearLoading(nullptr, LoadingType::InAndOut)));
  EXPECT_TRUE(RunToEnd(world, ILoadingApperable::DisappearLoading(nullptr, LoadingType::InAndOut)));
}

}  // namespace
}  // namespace OrvelGames::Systems::Windows::testing
