// The stuck search's worker: one board at a time, copied into storage kept between searches.
#include "game/assist/StuckSearch.hpp"

#include <utility>

namespace OrvelGames::Assist {

// Hands boards from the owner's thread to one worker thread and passes the result back. Begin
// copies the board into job and sets queued; Run takes it, solves it with the mutex released and
// leaves the result for Poll. Because job is read without the lock while busy is set, Prepare and
// Begin call Cancel first, which waits for an idle worker before job is overwritten.
StuckSearch::StuckSearch() : worker([this] { Run(); }) {}

StuckSearch::~StuckSearch() {
  Cancel();
  {
    std::lock_guard lock(mutex);
    quit = true;
  }
  wake.notify_one();
  worker.join();
}

void StuckSearch::Prepare(const LiveBoard& board) {
  Cancel();
  std::lock_guard lock(mutex);
  job = board;
  // A copy takes only the room its vehicles need; later boards hold more of them.
  job.state.vehicles.reserve(board.state.vehicles.capacity());
}

void StuckSearch::Begin(const LiveBoard& board, std::size_t maxStates) {
  Cancel();
  {
    std::lock_guard lock(mutex);
    job = board;
    jobStates = maxStates;
    queued = true;
    result.reset();
    cancel = false;
  }
  running = true;
  wake.notify_one();
}

std::optional<Solver::SolveResult> StuckSearch::Poll() {
  if (!running) return std::nullopt;
  std::lock_guard lock(mutex);
  if (!result) return std::nullopt;
  running = false;
  return std::exchange(result, std::nullopt);
}

void StuckSearch::Cancel() {
  if (!running) return;
  cancel = true;
  std::unique_lock lock(mutex);
  // A job that is still queued is waited for too: the worker picks it up, Solve gets the raised
  // flag, and the result is dropped.
  finished.wait(lock, [this] { return !queued && !busy; });
  result.reset();
  running = false;
}

void StuckSearch::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return quit || queued; });
    if (quit) return;
    queued = false;
    busy = true;
    lock.unlock();
    const Solver::SolveLimits limits{.maxStates = jobStates, .cancel = &cancel};
    Solver::SolveResult found = Solver::Solve(job.model, job.state, Solver::Search::Fast, limits);
    lock.lock();
    busy = false;
    if (!cancel) result = std::move(found);
    finished.notify_all();
  }
}

}  // namespace OrvelGames::Assist
