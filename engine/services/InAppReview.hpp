// InAppReview: the platform's in-app rating request, in two steps as phone stores have it:
// request a review flow, then launch it with the information the request returned. Each
// step is an operation a routine can co_await and that ends with an error code.
//
// The desktop service shows a small rating dialog over the game (five stars and "not now")
// and keeps the answer in the stored preferences under "InAppReview.Stars" (1 to 5, or 0 for
// "not now"). As on phones, the game learns nothing of the answer, and once the player has
// answered, later launches complete at once without showing the dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

enum class ReviewErrorCode {
  NoError,
  // A review flow is already being shown.
  DialogAlreadyOpen,
  // The launch was given information that no successful request of this manager returned.
  InvalidReviewInfo,
  // The platform cannot show ratings now (set for tests and for builds without a store).
  ServiceUnavailable,
};

std::string_view ReviewErrorName(ReviewErrorCode code);

struct ReviewInfo {
  std::uint64_t token = 0;
};

// A step in progress; valid while its manager lives. Trivially destructible, so routines
// can co_await it.
class ReviewOperation {
 public:
  struct State {
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    ReviewInfo info;
  };
  explicit ReviewOperation(const State* state) : state(state) {}

  bool IsDone() const { return state->done; }
  ReviewErrorCode Error() const { return state->error; }
  const ReviewInfo& Result() const { return state->info; }

 private:
  const State* state;
};

class ReviewManager {
 public:
  static constexpr std::string_view STARS_KEY = "InAppReview.Stars";

  ReviewManager();
  ~ReviewManager();
  ReviewManager(const ReviewManager&) = delete;
  ReviewManager& operator=(const ReviewManager&) = delete;

  ReviewOperation RequestReviewFlow();
  // Shows the dialog unless the player has answered before; done when it closes.
  ReviewOperation LaunchReviewFlow(const ReviewInfo& info);

  // Whether a rating dialog is on screen now.
  static bool IsDialogOpen();
  // Makes every later request (or launch) fail with `code`; NoError restores the service.
  static void SetRequestFailureForTesting(ReviewErrorCode code);
  static void SetLaunchFailureForTesting(ReviewErrorCode code);

 private:
  std::shared_ptr<ReviewOperation::State> request;
  std::shared_ptr<ReviewOperation::State> launch;
};

}  // namespace engine
