// Size-class free lists of small blocks.
#include "engine/core/SmallBlocks.hpp"

#include <new>

namespace engine::SmallBlocks {
namespace {

constexpr std::size_t GRANULE = 64;  // bytes per size class step
constexpr std::size_t CLASSES = 32;  // so blocks up to 2 KiB are kept
static_assert(GRANULE >= alignof(std::max_align_t));

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  FreeBlock* heads[CLASSES] = {};
  std::size_t waiting = 0;
  ~Lists();
};

thread_local Lists lists;
// Set once the thread's lists are gone: blocks released later go straight back to the heap.
thread_local bool listsGone = false;

Lists::~Lists() {
  for (FreeBlock*& head : heads) {
    while (head != nullptr) {
      FreeBlock* next = head->next;
      ::operator delete(head);
      head = next;
    }
  }
  listsGone = true;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size + GRANULE - 1) / GRANULE - 1; }

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t index = ClassOf(size);
  if (!kPooled || index >= CLASSES) return ::operator new(size);
  // Whole class size even here: another thread may later keep the block on its lists.
  if (listsGone) return ::operator new((index + 1) * GRANULE);
  if (FreeBlock* block = lists.heads[index]) {
    lists.heads[index] = block->next;
    --lists.waiting;
    return block;
  }
  return ::operator new((index + 1) * GRANULE);
}

void Release(void* block, std::size_t size) noexcept {
  const std::size_t index = ClassOf(size);
  if (!kPooled || index >= CLASSES || listsGone) {
    ::operator delete(block);
    return;
  }
  lists.heads[index] = ::new (block) FreeBlock{lists.heads[index]};
  ++lists.waiting;
}

std::size_t Waiting() { return listsGone ? 0 : lists.waiting; }

void Prefill(std::size_t perClass, std::size_t largest) {
  if (!kPooled || listsGone) return;
  for (std::size_t index = 0; index < CLASSES && index <= ClassOf(largest); ++index) {
    std::size_t have = 0;
    for (const FreeBlock* block = lists.heads[index]; block != nullptr && have < perClass; block = block->next) ++have;
    for (; have < perClass; ++have) Release(::operator new((index + 1) * GRANULE), (index + 1) * GRANULE);
  }
}

}  // namespace engine::SmallBlocks
