// FeedbackSystem: the feedback templates and the canvas feedbacks live on (that of the
// pop-up host); creates pooled feedbacks there. IFeedbackExtentions chain their settings:
//
//   Orvel::GetSystem<FeedbackSystem>()->Create<TextFeedback>(nullptr)
//       ->SetText("太棒了！");  SetScale(feedback, 1.2f)->Appear();
#pragma once

#include "engine/core/Log.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Ref.hpp"
#include "engine/pool/ObjectPool.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/BaseSystem.hpp"
#include "game/core/CameraSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/BaseFeedback.hpp"
#include "game/ui/StaticMainCanvas.hpp"
#include "game/ui/WindowSystem.hpp"

#include <algorithm>
#include <vector>

namespace OrvelGames::Systems::Feedback {

class FeedbackSystem : public BaseSystem<FeedbackSystem> {
 public:
  std::vector<Windows::WindowPrefab>& feedbackPrefabs() { return _feedbackPrefabs; }

  // The canvas of the pop-up host, found on first use.
  engine::Canvas* Canvas() {
    if (!canvas) {
      if (auto* host = Orvel::GetSystem<Windows::WindowSystem>()->Get<UI::StaticMainCanvas>()) {
        canvas = host->Canvas();
      }
    }
    return canvas.Get();
  }

  // A feedback from the pool, under the canvas (this system's canvas when none is given),
  // drawn above what is there. Null, with the framework's error, without a template.
  template <class T>
  T* Create(engine::Canvas* onCanvas = nullptr, const engine::Prefab* prefab = nullptr) {
    if (prefab == nullptr) prefab = Windows::FindPrefab<T>(_feedbackPrefabs);
    if (prefab == nullptr) {
      engine::Log::Error(
          "Feedback prefab can not be found on feedbackPrefabs List. Please add prefab to list on FeedbackService!");
      return nullptr;
    }
    if (onCanvas == nullptr) onCanvas = Canvas();
    engine::Transform* parent = onCanvas != nullptr ? &onCanvas->transform() : nullptr;
    engine::GameObject* object = engine::ObjectPool::Instance().Spawn(*prefab, parent, false);
    object->transform().SetAsLastSibling();
    return object->GetComponent<T>();
  }

 private:
  std::vector<Windows::WindowPrefab> _feedbackPrefabs;
  engine::Ref<engine::Canvas> canvas;
};

namespace IFeedbackExtentions {

template <class T>
T* SetAppearPosition(T* feedback, engine::RectTransform& rectangle) {
  feedback->SetAppearPosition(rectangle.transform().position());
  return feedback;
}
// A point of the game world, seen through the main camera.
template <class T>
T* SetAppearPosition(T* feedback, const engine::Vector3& worldPosition) {
  feedback->SetAppearPosition(Orvel::GetSystem<Cameras::CameraSystem>()->FromMainWorldPointToUIWorldPoint(worldPosition));
  return feedback;
}
template <class T>
T* SetDisappearAncOffset(T* feedback, const engine::Vector2& offset) {
  feedback->SetDisappearAncOffset(offset);
  return feedback;
}
template <class T>
T* SetScale(T* feedback, float scale) {
  feedback->SetScale(scale);
  return feedback;
}
template <class T>
T* SetDuration(T* feedback, float duration) {
  feedback->SetDuration(duration);
  return feedback;
}
template <class T>
T* SetRotationAngle(T* feedback, float angle) {
  feedback->SetRotationAngle(angle);
  return feedback;
}
template <class T>
T* SetRotationRepeat(T* feedback, int loopTime) {
  feedback->SetRotationRepeat(loopTime);
  return feedback;
}
template <class T>
T* SetFadeOffOnDisappear(T* feedback, bool value) {
  feedback->SetHasFadeOffDisappear(value);
  return feedback;
}

}  // namespace IFeedbackExtentions

}  // namespace OrvelGames::Systems::Feedback
