// Object slots: a vector of generations and a free list; a slot's generation changes
// when its object is destroyed, so stale Refs compare as null.
#include "engine/core/Object.hpp"

#include <vector>

namespace engine {
namespace {

struct Table {
  std::vector<std::uint32_t> generations;
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
  std::uint64_t nextId = 1;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object(std::string name) : objectName(std::move(name)) {
  Table& t = table();
  instanceId = t.nextId++;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.generations.size());
    t.generations.push_back(0);
    ObjectTable::generations = t.generations.data();
    ObjectTable::slotCount = t.generations.size();
  }
  generation = t.generations[slot];
  ++t.live;
}

Object::~Object() { ReleaseSlot(); }

void Object::ReleaseSlot() {
  if (slotReleased) return;
  slotReleased = true;
  Table& t = table();
  ++t.generations[slot];
  t.freeSlots.push_back(slot);
  --t.live;
  ++ObjectTable::releases;
}

bool Object::IsDestroyed() const { return slotReleased; }

std::size_t ObjectTable::LiveCount() { return table().live; }

}  // namespace engine
