// Builder of the first scene.
#include "content/scenes/FirstScene.hpp"

#include "content/ContentDirectory.hpp"
#include "content/levels/LevelAssets.hpp"
#include "content/scenes/FirstFrameHold.hpp"
#include "content/scenes/PuzzleScene.hpp"
#include "content/scenes/LevelTutorial.hpp"
#include "content/scenes/ScreenLog.hpp"
#include "content/scenes/ScreenPreview.hpp"
#include "content/scenes/TitleAtLaunch.hpp"
#include "content/templates/TemplateNames.hpp"
#include "content/templates/WindowTemplates.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/render/Camera.hpp"
#include "content/templates/CurrencyPanelTemplate.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/SafeAreaPanel.hpp"
#include "engine/ui/InvisibleGraphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/audio/AudioMixerSettings.hpp"
#include "game/audio/HapticManager.hpp"
#include "game/audio/MusicSystem.hpp"
#include "game/audio/SoundSystem.hpp"
#include "game/audio/VibrationSystem.hpp"
#include "game/board/InputCanvas.hpp"
#include "game/board/InputSystem.hpp"
#include "game/core/AccessibilitySystem.hpp"
#include "game/core/AppSystem.hpp"
#include "game/core/CameraSystem.hpp"
#include "game/core/DataAssets.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/TimeScaleSystem.hpp"
#include "game/flow/BonusLevelController.hpp"
#include "game/flow/DefaultLevelController.hpp"
#include "game/flow/GameStateAssets.hpp"
#include "game/flow/GameStateSystem.hpp"
#include "game/flow/LevelSpawnManager.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/flow/SceneSystem.hpp"
#include "game/flow/FrameworkSystem.hpp"
#include "game/flow/RemoteConfigurationSystem.hpp"
#include "game/ui/FeedbackSystem.hpp"
#include "game/ui/PopUpSystem.hpp"
#include "game/ui/ScreenKeys.hpp"
#include "game/ui/TutorialSystem.hpp"
#include "game/flow/WinFXPoolController.hpp"
#include "game/ui/WindowSystem.hpp"
#include "game/persistence/CurrencySystem.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "game/persistence/ScoreSystem.hpp"

#include <filesystem>

namespace content {
namespace {

// Builds the contents of the first, showcase and level scenes, mostly as one object per system
// with its assets assigned right after the component is added. BuildSystems makes the part that
// the first and showcase scenes share; BuildFirstScene then adds screens, the loading window, the
// frame hold, game states and levels. The options below are read while BuildScreens runs, so
// SetFirstSceneOptions has to be called before BuildFirstScene. Because fields are filled only
// after AddComponent returns, a component cannot count on them in code that AddComponent itself
// runs.
FirstSceneOptions firstSceneOptions;


using namespace OrvelGames::Systems;

// The camera the user interface is seen through: drawn after the world, meshes of no layer.
void BuildUICamera() {
  engine::GameObject* object = engine::GameObject::Create("UICamera");
  object->SetTag("UICamera");
  auto* camera = object->AddComponent<engine::Camera>();
  // Clearing depth alone keeps the world picture already drawn and stops the world's depth values
  // from hiding the interface; a colour clear here would wipe that picture.
  camera->clearFlags = engine::CameraClearFlags::Depth;
  camera->depth = 10.0f;
  camera->cullingMask = 0;
}

// The full-screen layer under all other UI that catches every pointer for the InputSystem.
void BuildInputCanvas() {
  engine::RectTransform& root = engine::RectTransform::Create("InputCanvas");
  // The currency counters' canvas uses order 30; a new canvas needs an order above -100 to stay
  // over this layer.
  root.gameObject().AddComponent<engine::Canvas>()->SetSortingOrder(-100);
  engine::RectTransform& area = engine::RectTransform::Create("InputArea", &root);
  // Anchors on opposite corners with a zero size delta make the area exactly as large as its
  // parent, whatever the resolution.
  area.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  area.SetSizeDelta({0.0f, 0.0f});
  area.gameObject().AddComponent<engine::InvisibleGraphic>();
  root.gameObject().AddComponent<Input::InputCanvas>();
}

// The sound and music systems with their mixer groups, the user-interface sounds and the
// music list; vibration and its listener.
void BuildAudio() {
  using OrvelGames::DataAssets;
  using namespace AudioSystems;
  const AudioMixerGroups groups = DataAssets::Get<AudioMixerSettings>("AudioMixer").Groups();
  auto* sound = engine::GameObject::Create("SoundSystem")->AddComponent<SoundSystem::SoundSystem>();
  sound->soundMixerGroup = groups.sound;
  // The system stores addresses of the sound assets, so those assets must stay in place for as
  // long as it lives. A further interface sound needs its asset name in this list.
  for (const char* name : {"ButtonClick", "ToggleButtonEnabled", "ToggleButtonDisabled", "CurrencyUpdate"}) {
    sound->uiSounds.push_back(&DataAssets::Get<Sound>(name));
  }
  auto* music = engine::GameObject::Create("MusicSystem")->AddComponent<MusicSystem::MusicSystem>();
  music->musicMixerGroup = groups.music;
  music->musicList.push_back(&DataAssets::Get<Music>("Music1"));
  engine::GameObject::Create("VibrationSystem")->AddComponent<Vibration::VibrationSystem>();
  engine::GameObject::Create("HapticManager")->AddComponent<Vibration::HapticManager>();
}

// The systems of the screens, the publishing hooks, the start-up bar and the screens' keys.
void BuildScreens() {
  // Before the publishing system, which sends the bar its limits as it starts.
  templates::BuildGameOpenLoading();
  // In C++ the right side of an assignment is evaluated first, so the templates are registered
  // before the object and its system are created. The same holds for the assignments of this form
  // below.
  engine::GameObject::Create("PopUpSystem")->AddComponent<PopUps::PopUpSystem>()->popupPrefabs() =
      templates::RegisterPopUpTemplates();
  engine::GameObject::Create("TutorialSystem")->AddComponent<Tutorial::TutorialSystem>()->HandTutorialPrefabs() =
      templates::RegisterHandTemplates();
  engine::GameObject::Create("FeedbackSystem")->AddComponent<Feedback::FeedbackSystem>()->feedbackPrefabs() =
      templates::RegisterFeedbackTemplates();
  engine::GameObject::Create("RemoteConfigurationSystem")
      ->AddComponent<Publishing::RemoteConfig::RemoteConfigurationSystem>()
      ->defaultsFile = ContentDirectory::Path() / "assets" / "RemoteConfig.json";
  engine::GameObject::Create("FrameworkSystem")->AddComponent<Publishing::FrameworkSystem>();
  engine::GameObject* screens = engine::GameObject::Create("Screens");
  screens->AddComponent<OrvelGames::UI::ScreenKeys>();
  screens->AddComponent<ScreenLog>();
  if (firstSceneOptions.titleAtLaunch) screens->AddComponent<TitleAtLaunch>();
  // An empty name leaves the component out altogether, so ScreenPreview is present only when there
  // is a screen to bring up.
  if (!firstSceneOptions.preview.empty()) screens->AddComponent<ScreenPreview>()->screen = firstSceneOptions.preview;
}

// A counter at the top of the screen for each currency the content shows; none ships.
void BuildCurrencyHud() {
  const auto& list = OrvelGames::DataAssets::Get<templates::ShownCurrencies>("Currencies");
  // With nothing to show, no canvas is created and no currency is added to the CurrencySystem
  // here.
  if (list.shown.empty()) {
    return;
  }
  engine::RectTransform& root = engine::RectTransform::Create("CurrencyHud");
  auto* canvas = root.gameObject().AddComponent<engine::Canvas>();
  // Layout units equal pixels on a 1080x1920 screen and are two pixels each on 2160x3840. On other
  // aspect ratios the match of 0.5 weighs width and height equally.
  canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({1080.0f, 1920.0f});
  canvas->SetMatchWidthOrHeight(0.5f);
  canvas->SetSortingOrder(30);
  engine::RectTransform& safe = engine::RectTransform::Create("SafeArea", &root);
  safe.gameObject().AddComponent<engine::SafeAreaPanel>();
  // The pointer is used without a check in the loop, so the CurrencySystem must already exist;
  // BuildSystems adds it before calling this method.
  auto* currencies = Orvel::GetSystem<Currency::CurrencySystem>();
  float top = 24.0f;  // layout units below the safe area's top
  for (const std::string& name : list.shown) {
    Currency::CurrencyData& currency = templates::LoadCurrency(name);
    // The shown currency is handed to the system as well as to its panel, so both work on the same
    // CurrencyData object.
    currencies->currencyScriptables.push_back(&currency);
    auto& panel = templates::BuildCurrencyPanel(safe, currency);
    // Y points up, so a negative offset moves the panel down. The first panel sits at -24 and the
    // second at -(24 + CURRENCY_PANEL_HEIGHT + 12), which leaves a gap of 12 units between them.
    panel.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, -top});
    top += templates::CURRENCY_PANEL_HEIGHT + 12.0f;
  }
}

// Orvel and the systems every scene of the game leans on.
void BuildSystems() {
  // Orvel comes first because systems are looked up through it, as BuildCurrencyHud does further
  // down. Keep CurrencySystem above that call when reordering.
  engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
  auto* app = engine::GameObject::Create("AppSystem")->AddComponent<App::AppSystem>();
  app->appSettings = &OrvelGames::DataAssets::Get<App::AppSettings>("AppSettings");
  engine::GameObject::Create("SaveSystem")->AddComponent<SaveSystem>();
  engine::GameObject::Create("CurrencySystem")->AddComponent<Currency::CurrencySystem>();
  engine::GameObject::Create("ScoreSystem")->AddComponent<Scores::ScoreSystem>();
  engine::GameObject::Create("CameraSystem")->AddComponent<Cameras::CameraSystem>();
  engine::GameObject::Create("TimeScaleSystem")->AddComponent<TimeScale::TimeScaleSystem>();
  engine::GameObject::Create("AccessibilitySystem")->AddComponent<Accessibility::AccessibilitySystem>();
  BuildAudio();
  BuildUICamera();
  BuildInputCanvas();
  BuildCurrencyHud();
  engine::GameObject::Create("InputSystem")->AddComponent<Input::InputSystem>();
  engine::GameObject::Create("WindowSystem")->AddComponent<Windows::WindowSystem>()->WindowPrefabs() =
      templates::RegisterWindowTemplates();
}

}  // namespace

void SetFirstSceneOptions(FirstSceneOptions options) {
  firstSceneOptions = std::move(options);
  // The hand setting is a static of LevelTutorial and takes effect at once, while the title and
  // preview options wait in firstSceneOptions for BuildScreens. It is read from the stored copy
  // because options has been moved from.
  LevelTutorial::showHand = firstSceneOptions.handTutorial;
}

void BuildFirstScene(engine::Scene) {
  // This call creates Orvel and registers the window templates, so it precedes the screens and the
  // loading window that is instantiated from the prefab registry below.
  BuildSystems();
  BuildScreens();
  // Covers the screen from the first frame until the first level has loaded; nothing is
  // presented before that.
  engine::Instantiate(*engine::PrefabRegistry::Find(templates::LOADING_WINDOW));
  // The hold learns of the first load only through LevelLoadedEvent, so it has to be listening
  // before a level loads. If it missed the event, frames would stay held until its limit of 240
  // frames or 1.5 seconds.
  engine::GameObject::Create("FirstFrameHold")->AddComponent<FirstFrameHold>();
  const auto& stateAssets = OrvelGames::DataAssets::Get<GameStates::GameStateAssets>("GameStates");
  auto* states = engine::GameObject::Create("GameStateSystem")->AddComponent<GameStates::GameStateSystem>();
  // The states are made from the asset at this point, and the history flag is copied beside them,
  // so both have to be set in the asset before the scene is built.
  states->gameStates = stateAssets.MakeStates();
  states->useHistoryForInitialState = stateAssets.useHistoryForInitialState;

  engine::GameObject* levelObject = engine::GameObject::Create("LevelSystem");
  // The address is taken once, so the level list has to be chosen before this scene is built and
  // must outlive the LevelSystem.
  levelObject->AddComponent<Levels::LevelSystem>()->allLeves = &LevelAssets::Current();
  engine::GameObject::Create("DefaultLevelController", &levelObject->transform())
      ->AddComponent<Levels::LevelController::DefaultLevelController>();
  engine::GameObject::Create("BonusLevelController", &levelObject->transform())
      ->AddComponent<Levels::LevelController::BonusLevelController>();

  auto* scenes = engine::GameObject::Create("SceneSystem")->AddComponent<Scenes::SceneSystem>();
  // The level scene goes in the permanent list because its spawn manager and win burst pool serve
  // one level after another. The game scene belongs to the list of scenes used for play.
  scenes->permanentScenes = {Scenes::SceneReference{std::string(scenes::LEVEL_SCENE)}};
  scenes->gameScenes = {Scenes::SceneReference{std::string(scenes::GAME_SCENE)}};
}

// BuildScreens is not run here, so pop-ups, tutorials and feedback have no system in this scene
// and the first scene's options do not affect it. No FirstFrameHold is added either, so frames are
// not held back.
void BuildShowcaseScene(engine::Scene) { BuildSystems(); }

void BuildLevelScene(engine::Scene) {
  engine::GameObject::Create("LevelSpawnManager")->AddComponent<OrvelGames::Levels::LevelSpawnManager>();
  // The prefab is looked up by name while the scene is built, so the win burst template has to be
  // registered before then.
  engine::GameObject::Create("WinFXPoolController")
      ->AddComponent<InGamePoolSystem::WinFXPoolController>()
      ->winFXPrefab = engine::PrefabRegistry::Find(templates::WIN_FX);
}

}  // namespace content
