// The desktop in-app review service: requests succeed at once, launches show the rating dialog.
#include "engine/services/InAppReview.hpp"

#include "engine/core/Prefs.hpp"
#include "engine/services/ReviewDialog.hpp"

namespace engine {
namespace {

// Runs both review steps to a state that the manager owns and the returned operation only points
// into. A request stores a fresh token in a finished state. A launch accepts only that token, then
// either finishes at once or hands its state to ReviewDialog, which marks it done on destruction.
// The forced failures and the token counter are file-wide, so they apply to every manager.
ReviewErrorCode requestFailure = ReviewErrorCode::NoError;
ReviewErrorCode launchFailure = ReviewErrorCode::NoError;
// Starts at 1 because 0 means "no token", both in a default ReviewInfo and after a launch has
// spent the token.
std::uint64_t nextToken = 1;

std::shared_ptr<ReviewOperation::State> Finished(ReviewErrorCode error, ReviewInfo info = {}) {
  auto state = std::make_shared<ReviewOperation::State>();
  state->done = true;
  state->error = error;
  state->info = info;
  return state;
}

}  // namespace

std::string_view ReviewErrorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::DialogAlreadyOpen: return "DialogAlreadyOpen";
    case ReviewErrorCode::InvalidReviewInfo: return "InvalidReviewInfo";
    case ReviewErrorCode::ServiceUnavailable: return "ServiceUnavailable";
  }
  return "Unknown";
}

ReviewManager::ReviewManager() = default;
ReviewManager::~ReviewManager() = default;

ReviewOperation ReviewManager::RequestReviewFlow() {
  if (requestFailure != ReviewErrorCode::NoError) {
    request = Finished(requestFailure);
  } else if (IsDialogOpen()) {
    request = Finished(ReviewErrorCode::DialogAlreadyOpen);
  } else {
    request = Finished(ReviewErrorCode::NoError, {nextToken++});
  }
  return ReviewOperation(request.get());
}

ReviewOperation ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
  // Must be worked out before the token is zeroed below. After a request that returned token 7, a
  // launch with 7 passes; a second one compares 7 with 0 and ends in InvalidReviewInfo, as any
  // outcome spends the token.
  const bool issued = request != nullptr && request->error == ReviewErrorCode::NoError && request->info.token != 0 &&
                      request->info.token == info.token;
  if (launchFailure != ReviewErrorCode::NoError) {
    launch = Finished(launchFailure);
  } else if (!issued) {
    launch = Finished(ReviewErrorCode::InvalidReviewInfo);
  } else if (IsDialogOpen()) {
    launch = Finished(ReviewErrorCode::DialogAlreadyOpen);
  } else if (Prefs::HasKey(STARS_KEY)) {
    // The key's presence decides, not its value, so a stored 0 also counts as answered.
    launch = Finished(ReviewErrorCode::NoError);
  } else {
    // Stays not done while the dialog is up; the dialog shares ownership, so it can still finish
    // the state later.
    launch = std::make_shared<ReviewOperation::State>();
    ReviewDialog::Open(launch);
  }
  // One launch per request, as the stores' review information is.
  if (request != nullptr) request->info.token = 0;
  return ReviewOperation(launch.get());
}

bool ReviewManager::IsDialogOpen() { return ReviewDialog::IsOpen(); }

void ReviewManager::SetRequestFailureForTesting(ReviewErrorCode code) { requestFailure = code; }
void ReviewManager::SetLaunchFailureForTesting(ReviewErrorCode code) { launchFailure = code; }

}  // namespace engine
