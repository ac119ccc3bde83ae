// AsyncOperationHandle: the caller's view of one streaming operation — a load of assets, of
// locations or of a scene, or a scene's unload — that completes over frames. It reports
// whether it is done, its completion fraction, how it ended and its result. Handles share
// the operation; releasing one (AssetStreaming::Release) gives back what it holds and makes
// every copy invalid.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

struct StreamOperationBase {
  virtual ~StreamOperationBase() = default;
  // A released operation lets go of its result, so that nothing it loaded stays shared.
  virtual void ClearResult() = 0;
  bool done = false;
  bool released = false;
  float percent = 0.0f;
  AsyncOperationStatus status = AsyncOperationStatus::None;
  std::string error;                 // why it failed
  std::vector<std::string> holds;    // cache entries it keeps referenced until released
};

template <class T>
struct StreamOperation : StreamOperationBase {
  T result{};
  void ClearResult() override { result = T{}; }
};

template <class T>
class AsyncOperationHandle {
 public:
  // What a routine awaits: done when the operation is (or when the handle is empty).
  struct Awaiter {
    const StreamOperationBase* operation;
    bool IsDone() const { return operation == nullptr || operation->done; }
  };

  AsyncOperationHandle() = default;
  explicit AsyncOperationHandle(std::shared_ptr<StreamOperation<T>> op) : operation(std::move(op)) {}

  bool IsValid() const { return operation != nullptr && !operation->released; }
  bool IsDone() const { return operation == nullptr || operation->done; }
  // 0 to 1; 1 once done.
  float CompletionFraction() const { return operation == nullptr ? 0.0f : operation->done ? 1.0f : operation->percent; }
  AsyncOperationStatus Status() const { return operation == nullptr ? AsyncOperationStatus::None : operation->status; }
  const std::string& FailureReason() const {
    static const std::string none;
    return operation == nullptr ? none : operation->error;
  }
  // The result; throws for an invalid handle.
  const T& Result() const {
    if (!IsValid()) throw std::logic_error("the operation handle is not valid");
    return operation->result;
  }
  Awaiter Wait() const { return Awaiter{operation.get()}; }
  const std::shared_ptr<StreamOperation<T>>& op() const { return operation; }
  bool operator==(const AsyncOperationHandle& other) const { return operation == other.operation; }

 private:
  std::shared_ptr<StreamOperation<T>> operation;
};

}  // namespace engine
