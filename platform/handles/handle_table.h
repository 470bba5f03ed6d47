// Maps 32-bit handle ids onto objects of one kind. An id holds a slot number
// in its low 20 bits and the slot's generation in its high 12 bits, so an id
// whose object is gone no longer resolves even after the slot is reused.
// Exercised by tests/platform/system_test.cpp.
#pragma once

#include <cstdint>
#include <vector>

namespace qoplat {

template <class T>
class HandleTable {
 public:
  static constexpr uint32_t kSlotBits = 20;
  static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
  static constexpr uint32_t kMaxSlots = kSlotMask;  // slot numbers 1..kSlotMask

  // Stores the object and returns its new id; 0 when the table is full.
  uint32_t add(T* object) {
    uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (entries_.size() >= kMaxSlots) return 0;
      entries_.push_back(Entry{});
      slot = static_cast<uint32_t>(entries_.size());
    }
    Entry& e = entries_[slot - 1];
    e.object = object;
    e.generation = (e.generation + 1) & 0xfff;
    if (e.generation == 0) e.generation = 1;
    return (e.generation << kSlotBits) | slot;
  }

  // The object of a live id, or null for 0, a stale id or one never given.
  T* get(uint32_t id) const {
    const Entry* e = find(id);
    return e ? e->object : nullptr;
  }

  // Forgets the id; returns the object it named, or null when it was not live.
  T* remove(uint32_t id) {
    Entry* e = const_cast<Entry*>(find(id));
    if (!e) return nullptr;
    T* object = e->object;
    e->object = nullptr;
    free_.push_back(id & kSlotMask);
    return object;
  }

  // Calls fn(id, object) for every live id, in slot order.
  template <class Fn>
  void forEach(Fn fn) const {
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].object) fn((entries_[i].generation << kSlotBits) | (i + 1), entries_[i].object);
    }
  }

 private:
  struct Entry {
    T* object = nullptr;
    uint32_t generation = 0;
  };

  const Entry* find(uint32_t id) const {
    uint32_t slot = id & kSlotMask;
    if (slot == 0 || slot > entries_.size()) return nullptr;
    const Entry& e = entries_[slot - 1];
    if (!e.object || e.generation != (id >> kSlotBits)) return nullptr;
    return &e;
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
};

}  // namespace qoplat
