// Builder of the currency scene.
#include "content/scenes/CurrencyScene.hpp"

#include <string>

#include "content/templates/CurrencyArt.hpp"
#include "content/templates/CurrencyPanelTemplate.hpp"
#include "content/templates/Looks.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/audio/SoundSystem.hpp"
#include "game/audio/UiSoundComponent.hpp"
#include "game/board/Constants.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/events/CurrencyEvents.hpp"
#include "game/persistence/CurrencySystem.hpp"

namespace content::scenes {
namespace {

using namespace OrvelGames::Systems;

// Builds a scene that shows one currency's panel over stacks of coins, with a button to collect
// and a button to spend. BuildCurrencyScene sets up the camera, light and stacks, makes the
// currency known to the currency system, lays out the canvas and hands all of it to a
// CurrencyDemo. The demo connects the buttons when it starts: a collect calls the currency with a
// stack's position, a spend goes out as an event. Neither touches the panel itself.
constexpr float UI_PLANE_DISTANCE = 10.0f;  // world units in front of the UI camera
constexpr float STACK_SPACING = 1.15f;      // world units between coin stacks
constexpr float COIN_RADIUS = 0.34f;        // world units
constexpr float COIN_HEIGHT = 0.09f;        // world units

engine::Camera& BuildMainCamera() {
  engine::GameObject* object = engine::GameObject::Create("MainCamera");
  object->SetTag(std::string(OrvelGames::Constants::MAIN_CAMERA_TAG));
  object->transform().SetPosition({0.0f, 6.4f, -8.6f});
  // LookAt works from the object's present position, so the position has to be set first.
  object->transform().LookAt({0.0f, 0.3f, 0.0f});
  auto* camera = object->AddComponent<engine::Camera>();
  camera->fieldOfView = 40.0f;
  camera->backgroundColor = looks::GroundColor();
  engine::GameObject* sun = engine::GameObject::Create("Sun");
  sun->transform().SetRotation(engine::Euler(50.0f, 150.0f, 0.0f));
  auto* light = sun->AddComponent<engine::Light>();
  light->color = engine::Color::FromBytes(255, 248, 236);
  // The sun also carries the ambient colour, so the sides turned away from it are not black.
  light->ambientColor = engine::Color::FromBytes(160, 170, 196);
  return *camera;
}

// Stacks of gold coins along the x axis, on a low table; returns the stacks' top points.
std::vector<engine::Vector3> BuildCoinStacks() {
  engine::GameObject* table = engine::GameObject::Create("Table");
  // The box is 0.2 thick and centred at -0.1, which puts its top at y = 0, where the stacks begin.
  table->transform().SetPosition({0.0f, -0.1f, 0.0f});
  auto* tableRenderer = table->AddComponent<engine::MeshRenderer>();
  // 3.2 spacings make the table 3.68 wide, or 1.84 to each side. The outer coins reach 1.15 + 0.34
  // + 0.03 = 1.52, so they stay on it.
  tableRenderer->SetMesh(std::make_shared<engine::Mesh>(
      engine::Mesh::RoundedBox({.size = {STACK_SPACING * 3.2f, 0.2f, 1.6f}, .radius = 0.08f})));
  tableRenderer->SetSharedMaterial(std::make_shared<engine::Material>("Table", engine::Color::Hex(0x5B6178)));

  // One mesh and one material are shared by all 16 coins, so a change to either shows on every
  // coin.
  const auto coinMesh = std::make_shared<engine::Mesh>(engine::Mesh::Cylinder(
      {.bottomRadius = COIN_RADIUS, .topRadius = COIN_RADIUS, .height = COIN_HEIGHT, .segments = 32}));
  const auto gold = std::make_shared<engine::Material>("Gold", engine::Color::Hex(0xFFC93C));
  gold->emissionColor = engine::Color(0.16f, 0.10f, 0.0f);
  std::vector<engine::Vector3> tops;
  const int heights[] = {4, 7, 5};
  for (int s = 0; s < 3; ++s) {
    // Centres the row on the origin: s = 0, 1, 2 gives x = -1.15, 0 and 1.15.
    const float x = (static_cast<float>(s) - 1.0f) * STACK_SPACING;
    engine::GameObject* stack = engine::GameObject::Create("CoinStack" + std::to_string(s + 1));
    stack->transform().SetPosition({x, 0.0f, 0.0f});
    for (int c = 0; c < heights[s]; ++c) {
      // The shifts come from the index, not from chance, so the scene looks the same each time.
      // For c = 0, 1, 2 they are -0.03, 0, 0.03 in x and -0.03, 0.03, 0 in z, then repeat. The
      // half added to c puts the coin's centre half a coin above its underside: 0.045 for the
      // lowest.
      engine::GameObject* coin = engine::GameObject::Create("Coin", &stack->transform());
      // Each coin a little off the one below, as stacked by hand.
      coin->transform().SetLocalPosition({0.03f * ((c * 7) % 3 - 1), COIN_HEIGHT * (c + 0.5f), 0.03f * ((c * 5) % 3 - 1)});
      auto* renderer = coin->AddComponent<engine::MeshRenderer>();
      renderer->SetMesh(coinMesh);
      renderer->SetSharedMaterial(gold);
    }
    // Seven coins of 0.09 give a top at 0.63. The stack has no parent, so this is a world
    // position; the small shifts of the coins are left out.
    tops.push_back({x, COIN_HEIGHT * static_cast<float>(heights[s]), 0.0f});
  }
  return tops;
}

// The first scene's user-interface camera; without one the canvas is an overlay.
engine::Camera* UICamera() {
  engine::GameObject* tagged = engine::FindWithTag("UICamera");
  return tagged != nullptr ? tagged->GetComponent<engine::Camera>() : nullptr;
}

engine::Button& BuildButton(engine::RectTransform& parent, const char* name, const char* label,
                            engine::Color color, float x) {
  engine::RectTransform& rect = engine::RectTransform::Create(name, &parent);
  // Anchor and pivot both sit at the middle of the bottom edge, so x counts from the centre of the
  // canvas and y is the gap under the button.
  rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  rect.SetPivot({0.5f, 0.0f});
  rect.SetSizeDelta({400.0f, 150.0f});
  // The scene passes x = -220 and 220. At a width of 400 the buttons end 20 short of the centre on
  // each side, which leaves 40 between them.
  rect.SetAnchoredPosition({x, 180.0f});
  auto* image = rect.gameObject().AddComponent<engine::Image>();
  image->SetSprite(templates::PillSprite());
  image->SetColor(color);
  auto* button = rect.gameObject().AddComponent<engine::Button>();
  auto* sound = rect.gameObject().AddComponent<AudioSystems::SoundSystem::UiSoundComponent>();
  sound->sound = Orvel::GetSystem<AudioSystems::SoundSystem::SoundSystem>()->GetSoundData(
      "", AudioSystems::SoundType::ButtonClick);

  engine::RectTransform& text = engine::RectTransform::Create("Label", &rect);
  // Anchors at opposite corners with no extra size make the label fill the button, so resizing the
  // button needs no change here.
  text.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  text.SetSizeDelta({0.0f, 0.0f});
  auto* caption = text.gameObject().AddComponent<engine::Text>();
  caption->SetText(label);
  caption->SetFontSize(58.0f);
  caption->SetHorizontalAlignment(engine::HorizontalAlignment::Center);
  caption->SetVerticalAlignment(engine::VerticalAlignment::Middle);
  caption->SetColor(engine::Color::White());
  // The label covers the whole button and would otherwise take the touches meant for it.
  caption->SetRaycastTarget(false);
  return *button;
}

}  // namespace

void BuildCurrencyScene() {
  BuildMainCamera();
  const std::vector<engine::Vector3> stacks = BuildCoinStacks();

  Currency::CurrencyData& coins = templates::LoadCurrency("Coins");
  auto* currencies = Orvel::GetSystem<Currency::CurrencySystem>();
  // Added just when its key is not known yet, so building the scene again does not list the
  // currency twice. It is listed by address, so it has to outlive its place in the list.
  if (currencies->GetCurrency(coins.Key()) == nullptr) currencies->currencyScriptables.push_back(&coins);

  engine::RectTransform& root = engine::RectTransform::Create("CurrencyCanvas");
  auto* canvas = root.gameObject().AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(UICamera());
  canvas->SetPlaneDistance(UI_PLANE_DISTANCE);
  canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({1080.0f, 1920.0f});
  canvas->SetMatchWidthOrHeight(0.5f);
  canvas->SetSortingOrder(20);

  OrvelGames::UI::Currency::CurrencyPanelHandler& panel = templates::BuildCurrencyPanel(root, coins);
  panel.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, -120.0f});

  // Placed on the canvas's own object, because Start looks for the canvas there with GetComponent.
  // The fields below have to be filled before Start reads them.
  auto* demo = root.gameObject().AddComponent<CurrencyDemo>();
  demo->currency = &coins;
  demo->stacks = stacks;
  demo->collectButton = &BuildButton(root, "CollectButton", "Collect", engine::Color::Hex(0x34C77B), -220.0f);
  demo->spendButton = &BuildButton(root, "SpendButton", "Spend", engine::Color::Hex(0xF25C54), 220.0f);
}

void CurrencyDemo::Start() {
  // The listeners hold a bare this. The buttons are children of the demo's object, so they go when
  // it goes.
  if (collectButton) collectButton->onClick.AddListener([this] { Collect(); });
  if (spendButton) spendButton->onClick.AddListener([this] { Spend(); });
  // Brings the layout up to date first; the button positions read below could otherwise be those
  // from before it was worked out.
  engine::Canvas::ForceUpdateCanvases();
  auto* canvas = GetComponent<engine::Canvas>();
  for (const auto& [button, name] : {std::pair{collectButton.Get(), "Collect"}, std::pair{spendButton.Get(), "Spend"}}) {
    engine::Vector2 screen{0.0f};
    auto* rect = button != nullptr ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect != nullptr && canvas != nullptr) {
      const engine::Rect area = rect->rect();
      // The pivot is at the bottom edge, so the object's position is not the button's middle. For
      // a 400 by 150 button the local centre is (0, 75), which is taken to world space here and to
      // the screen next.
      const engine::Vector3 centre = rect->transform().TransformPoint({area.center().x, area.center().y, 0.0f});
      // A centre that cannot be placed on the screen is left out of the log.
      if (canvas->WorldToScreenPoint(centre, screen)) {
        engine::Log::Info("Currency scene: {} button at {},{}", name, static_cast<int>(screen.x),
                          static_cast<int>(screen.y));
      }
    }
  }
}

void CurrencyDemo::Collect() {
  // The test for no stacks also keeps the remainder below from dividing by zero.
  if (currency == nullptr || stacks.empty()) return;
  // Collects take the stacks in turn: with three of them, index 2 is followed by 0.
  const engine::Vector3 from = stacks[nextStack++ % stacks.size()];
  engine::Log::Info("Currency scene: collecting {} coins", COLLECT_AMOUNT);
  // Passes on x and y of the stack's top and drops z, which is 0 for each stack.
  currency->AddCurrency(COLLECT_AMOUNT, {from.x, from.y}, {});
}

void CurrencyDemo::Spend() {
  // The event carries the amount but names no currency, so the choice of what pays lies with its
  // handlers and not with this component's currency field.
  OrvelGames::EventExtensions::Send(Currency::Events::CurrencySpentEvent::Create(SPEND_AMOUNT));
}

}  // namespace content::scenes
