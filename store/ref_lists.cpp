#include "store/ref_lists.h"

#include <cstring>
#include <new>

namespace brambler {

RefLists::RefLists() { Clear(); }

void RefLists::Clear() {
  left_.fill(kNoRoom);
  slots_.clear();
  free_slots_.clear();
  block_used_ = kBlockLines;
}

namespace {

// A full small room's lines, at least four, copied without a call, so that
// a small room's move saves no registers: 16 bytes at a time and the last
// 16 ending at its end, or two of 8 overlapping.
void CopyLines(std::int16_t* to, const std::int16_t* from, std::uint32_t count) {
  if (count < 8) {
    std::uint64_t first, last;
    std::memcpy(&first, from, sizeof first);
    std::memcpy(&last, from + count - 4, sizeof last);
    std::memcpy(to, &first, sizeof first);
    std::memcpy(to + count - 4, &last, sizeof last);
    return;
  }
  for (std::uint32_t at = 0; at + 8 < count; at += 8) {
    std::uint64_t piece[2];
    std::memcpy(piece, from + at, sizeof piece);
    std::memcpy(to + at, piece, sizeof piece);
  }
  std::uint64_t piece[2];
  std::memcpy(piece, from + count - 8, sizeof piece);
  std::memcpy(to + count - 8, piece, sizeof piece);
}

}  // namespace

void RefLists::Move(RefList& list) {
  const RefList old = list;
  const std::uint8_t old_class = SizeClass(old);
  const std::uint32_t count = Count(old);
  const auto size_class = static_cast<std::uint8_t>(old_class + 1);
  if (size_class >= kFirstOwnClass) return MoveOtherwise(list);
  std::uint32_t place = left_[size_class];
  if (place != kNoRoom) {
    std::memcpy(&left_[size_class], At(place), sizeof place);
  } else if (kBlockLines - block_used_ >= Room(size_class)) {
    place = block_ << kSlotBits | block_used_;
    block_used_ += Room(size_class);
  } else {
    return MoveOtherwise(list);
  }
  if (old_class != 0) {
    std::int16_t* const from = At(old.place);
    CopyLines(At(place), from, count);
    // Left as Leave leaves a small room, by the pointer at hand.
    std::memcpy(from, &left_[old_class], sizeof old.place);
    left_[old_class] = old.place;
  }
  list = RefList{place, count | std::uint32_t{size_class} << kCountBits};
}

// Apart from Move, whose common way calls nothing: rooms of their own, and
// small rooms cut from a new block.
void RefLists::MoveOtherwise(RefList& list) {
  const std::uint8_t old_class = SizeClass(list);
  const std::uint32_t count = Count(list);
  const auto size_class = static_cast<std::uint8_t>(old_class + 1);
  // Past the largest room (over 33 million lines) the run is out of memory;
  // the small rooms grow at every step.
  if (size_class >= kFirstOwnClass && (size_class >= kClasses || Room(size_class) <= count)) {
    throw std::bad_alloc();
  }
  const std::uint32_t place = Take(size_class);
  if (old_class != 0) {
    std::memcpy(At(place), At(list.place), count * sizeof(std::int16_t));
    Leave(list.place, old_class);
  }
  list = RefList{place, count | std::uint32_t{size_class} << kCountBits};
}

std::uint32_t RefLists::NewSlot(std::size_t lines) {
  std::uint32_t slot;
  if (free_slots_.empty()) {
    if (slots_.size() >> (32 - kSlotBits) != 0) throw std::bad_alloc();
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    slot = free_slots_.back();
    free_slots_.pop_back();
  }
  slots_[slot] = std::make_unique_for_overwrite<std::int16_t[]>(lines);
  return slot;
}

std::uint32_t RefLists::Take(std::uint8_t size_class) {
  const std::uint32_t room = Room(size_class);
  if (size_class >= kFirstOwnClass) return NewSlot(room) << kSlotBits;
  if (const std::uint32_t place = left_[size_class]; place != kNoRoom) {
    std::memcpy(&left_[size_class], At(place), sizeof place);
    return place;
  }
  if (kBlockLines - block_used_ < room) {
    block_ = NewSlot(kBlockLines);
    block_used_ = 0;
  }
  const std::uint32_t place = block_ << kSlotBits | block_used_;
  block_used_ += room;
  return place;
}

void RefLists::Leave(std::uint32_t place, std::uint8_t size_class) {
  if (size_class < kFirstOwnClass) {
    std::memcpy(At(place), &left_[size_class], sizeof place);
    left_[size_class] = place;
    return;
  }
  const std::uint32_t slot = place >> kSlotBits;
  slots_[slot].reset();
  free_slots_.push_back(slot);
}

}  // namespace brambler
