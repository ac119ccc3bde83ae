// The flight of currency icons.
#include "game/ui/CurrencyParticleFlow.hpp"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/render/Camera.hpp"
#include "engine/routine/Timing.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/CameraSystem.hpp"
#include "game/core/Orvel.hpp"

namespace OrvelGames::UI::Currency {
namespace {

// Flies copies of an icon to a target rectangle inside a coroutine. Both entry points settle a
// start position in the canvas's space and pass a copy of the flow to the shared coroutine, which
// waits between spawning, scattering and travelling. The icons, parent and completion sit in one
// object local to that coroutine, so a normal end, an early exit and a destroyed coroutine run the
// same cleanup. Icons and target are held by references that are checked before use after a wait,
// as either may be destroyed meanwhile.
constexpr float APPEAR = 0.1f;      // seconds before the scatter
constexpr float SCATTER = 0.2f;     // seconds of the scatter
constexpr float MAX_SPREAD = 50.0f; // world units: the scatter's reach for far canvas planes

// One generator serves all flights, and its fixed seed repeats the same sequence of draws on each
// run.
std::minstd_rand& Random() {
  static std::minstd_rand random(20261224);
  return random;
}

// The icons of a flight; destroys those still there when the flight ends or is killed, and
// completes a killed flight.
struct FlightIcons {
  std::vector<engine::Ref<engine::GameObject>> icons;
  engine::Ref<engine::Transform> parent;
  CurrencyParticleFlow::Completion onComplete;
  std::optional<double> amount;
  bool completed = false;

  // The flag is set first so that the destructor does not complete a second time. Icons go before
  // the callback runs, and a destroyed parent means no callback at all.
  void Complete() {
    completed = true;
    for (auto& icon : icons) {
      if (engine::GameObject* object = icon.Get()) engine::Destroy(object);
    }
    icons.clear();
    if (parent && onComplete) onComplete(amount);
  }
  // Also covers the coroutine's early exits. A copy of this object would complete again on its
  // own, so it must stay a single instance.
  ~FlightIcons() {
    if (!completed) Complete();
  }
};

// Where the screen point of a main-camera world point lies on the canvas: for a canvas seen
// through a camera, on its plane; for an overlay canvas, in its pixels.
engine::Vector3 OnCanvas(const engine::Vector3& fromWorldPosition, const engine::Canvas* canvas) {
  auto* cameras = Systems::Orvel::GetSystem<Systems::Cameras::CameraSystem>();
  engine::Camera* main = cameras->MainCamera();
  engine::Camera* ui = canvas != nullptr ? canvas->renderCamera() : nullptr;
  if (main == nullptr) {
    return fromWorldPosition;
  }
  // No canvas at all is treated like an overlay canvas: pixels, with depth zero.
  if (ui == nullptr) {
    const engine::Vector3 screen = main->WorldToScreenPoint(fromWorldPosition);
    return {screen.x, screen.y, 0.0f};
  }
  // The point is projected to the UI camera's screen and back at the plane distance, which keeps
  // its place on the screen but moves its depth onto the canvas plane.
  const engine::Vector3 uiWorld = cameras->FromMainWorldPointToUIWorldPoint(fromWorldPosition);
  const engine::Vector3 screen = ui->WorldToScreenPoint(uiWorld);
  return ui->ScreenToWorldPoint({screen.x, screen.y, canvas->planeDistance()});
}

}  // namespace

CurrencyParticleFlow::CurrencyParticleFlow(float time, float startScale, float randomizePosition,
                                           int count, std::optional<double> currencyAmount)
    : time(time),
      startScale(startScale),
      randomizePosition(randomizePosition),
      count(count),
      currencyAmount(currencyAmount) {}

void CurrencyParticleFlow::MoveFromTo(std::optional<engine::UiSprite> sprite,
                                      const engine::Vector3& fromWorldPosition,
                                      engine::RectTransform& to, engine::Transform& parent,
                                      Completion onComplete) {
  const engine::Vector3 start =
      OnCanvas(fromWorldPosition, parent.gameObject().GetComponentInParent<engine::Canvas>());
  // The coroutine takes its parameters by value because it outlives this call, and the flow itself
  // may be a temporary.
  engine::Timing::RunRoutine(Flight(*this, sprite, start, to, parent, std::move(onComplete)));
}

void CurrencyParticleFlow::MoveFromTo(std::optional<engine::UiSprite> sprite,
                                      engine::RectTransform& from, engine::RectTransform& to,
                                      engine::Transform& parent, Completion onComplete) {
  from.transform().SetAsLastSibling();
  engine::Timing::RunRoutine(
      Flight(*this, sprite, from.transform().position(), to, parent, std::move(onComplete)));
}

engine::Routine CurrencyParticleFlow::Flight(CurrencyParticleFlow flow,
                                             std::optional<engine::UiSprite> sprite,
                                             engine::Vector3 start,
                                             engine::Ref<engine::RectTransform> to,
                                             engine::Ref<engine::Transform> parent,
                                             Completion onComplete) {
  FlightIcons flight{.icons = {}, .parent = parent, .onComplete = std::move(onComplete),
                     .amount = flow.currencyAmount};
  auto* parentRect = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  // Leaving here still completes through the destructor if the parent exists, with no icon shown.
  if (parentRect == nullptr || !to) {
    co_return;
  }
  const engine::Canvas* canvas = parent->gameObject().GetComponentInParent<engine::Canvas>();
  const engine::Vector2 size = to->sizeDelta();
  for (int i = 0; i < flow.count; ++i) {
    engine::RectTransform& icon = engine::RectTransform::Create("CurrencyParticle", parentRect);
    icon.SetSizeDelta(size);
    icon.transform().SetPosition(start);
    // Setting the world position can leave a depth offset from the parent, so it is flattened to
    // zero.
    engine::Vector3 anchored = icon.anchoredPosition3D();
    anchored.z = 0.0f;
    icon.SetAnchoredPosition3D(anchored);
    icon.gameObject().AddComponent<engine::Image>()->SetSprite(sprite);
    icon.transform().SetLocalScale(engine::Vector3(flow.startScale));
    flight.icons.emplace_back(&icon.gameObject());
  }
  // Time holds what is left of the flight: the default 0.7 becomes 0.6 here, then 0.4 after the
  // scatter, and that remainder is the travel time.
  flow.time -= APPEAR;
  co_await engine::WaitForSeconds{APPEAR};

  // With a fraction of 0.05, a plane distance of 100 is capped to 50 and gives up to 2.5 units
  // each way per axis; a distance of 10 gives 0.5. The fraction must not be negative, as the
  // distribution needs ordered bounds.
  const float spread = std::min(canvas != nullptr ? canvas->planeDistance() : MAX_SPREAD, MAX_SPREAD);
  std::uniform_real_distribution<float> scatter(-flow.randomizePosition, flow.randomizePosition);
  for (auto& icon : flight.icons) {
    if (engine::GameObject* object = icon.Get()) {
      engine::Transform& t = object->transform();
      // Separate variables fix the order of the two draws, which a single expression would leave
      // unspecified.
      const float r1 = scatter(Random());
      const float r2 = scatter(Random());
      engine::Tweens::Move(t, t.position() + t.up() * r1 * spread + t.right() * r2 * spread, SCATTER);
    }
  }
  flow.time -= SCATTER;
  co_await engine::WaitForSeconds{SCATTER};

  // The target may have gone during the waits; the destructor then removes the icons and still
  // reports the amount.
  if (!to) {
    co_return;
  }
  for (auto& icon : flight.icons) {
    if (engine::GameObject* object = icon.Get()) {
      engine::Transform& t = object->transform();
      engine::Tweens::Scale(t, engine::Vector3(1.0f), flow.time * 0.5f);
      // The target's position is read once, so icons do not follow a target that moves later.
      // Scaling takes half the travel, 0.2 of 0.4 seconds by default.
      engine::Tweens::Move(t, to->transform().position(), flow.time);
    }
  }
  co_await engine::WaitForSeconds{flow.time};

  if (to) {
    engine::Transform& target = to->transform();
    // Flights landing close together would otherwise stack punches on the same target. The closing
    // tween brings the scale to 1, so the target is expected to rest at that scale.
    engine::Tweens::Kill(target);
    engine::Ref<engine::Transform> punched = target;
    engine::Tweens::PunchScale(target, engine::PunchDef{.punch = engine::Vector3(1.25f), .duration = 0.3f,
                                                        .vibrato = 4, .elasticity = 1.0f})
        .OnComplete([punched] {
          if (engine::Transform* t = punched.Get()) engine::Tweens::Scale(*t, engine::Vector3(1.0f), 0.1f);
        });
  }
  flight.Complete();
}

}  // namespace OrvelGames::UI::Currency
