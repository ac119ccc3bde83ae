// StuckSearch: the worker thread of the stuck search. The thread lives as long as its
// owner and waits for boards. Begin copies a board into the worker's storage (so, once
// that is sized, the frame that starts a search allocates nothing); the worker
// solves it and leaves the result for Poll. The search's own memory is taken on the
// worker, off the frame (a frame counts its own thread's allocations): it neither stalls
// nor locks the frame's thread, and the search's size is bounded.
#pragma once

#include "game/assist/LiveBoard.hpp"
#include "game/solver/Solver.hpp"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>

namespace OrvelGames::Assist {

class StuckSearch {
 public:
  StuckSearch();
  StuckSearch(const StuckSearch&) = delete;
  StuckSearch& operator=(const StuckSearch&) = delete;
  // Cancels a running search and ends the thread.
  ~StuckSearch();

  // Sizes the worker's storage for boards like `board`, without searching.
  void Prepare(const LiveBoard& board);
  // Searches `board` for a fill, storing at most `maxStates` boards.
  void Begin(const LiveBoard& board, std::size_t maxStates);
  // Begun and its verdict not yet taken.
  bool Running() const { return running; }
  // The result once the search has ended (it is then no longer running).
  std::optional<Solver::SolveResult> Poll();
  // Ends a running search early and waits for it; its verdict is dropped.
  void Cancel();

 private:
  void Run();

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  LiveBoard job;
  std::size_t jobStates = 0;
  bool queued = false;
  bool busy = false;
  bool quit = false;
  std::optional<Solver::SolveResult> result;
  std::atomic<bool> cancel{false};
  bool running = false;  // the owner's view: begun, verdict not taken
  std::thread worker;
};

}  // namespace OrvelGames::Assist
