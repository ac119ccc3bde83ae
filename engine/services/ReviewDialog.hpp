// ReviewDialog: the desktop rating dialog of the in-app review service: a dimmed screen, a
// card with the question, five stars and a "not now" button. Choosing closes it after a
// short thank-you, stores the answer and marks the launch done. Escape is "not now".
#pragma once

#include "engine/core/Component.hpp"
#include "engine/services/InAppReview.hpp"

#include <memory>

namespace engine {

class CanvasGroup;
class Image;
class Text;

class ReviewDialog final : public Component {
 public:
  static constexpr int SORTING_ORDER = 1000;  // above every screen of the game

  // Builds the dialog on a canvas of its own; `launch` is marked done when it closes.
  static ReviewDialog& Open(std::shared_ptr<ReviewOperation::State> launch);
  static bool IsOpen();

  // Stars 1 to 5, or 0 for "not now"; further answers are ignored.
  void Answer(int stars);

  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  Routine Close();

  std::shared_ptr<ReviewOperation::State> launch;
  Image* stars[5] = {};
  Text* prompt = nullptr;
  CanvasGroup* group = nullptr;
  bool answered = false;
};

}  // namespace engine
