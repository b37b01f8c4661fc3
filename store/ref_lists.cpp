#include "store/ref_lists.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace brambler {

RefLists::RefLists()
    : pages_(static_cast<std::size_t>(
          std::min<std::uint64_t>(kMaxLines * sizeof(std::int16_t), SIZE_MAX / 2))),
      lines_(reinterpret_cast<std::int16_t*>(pages_.Data())) {
  Clear();
}

// What the last file used is given back: a small file after a large one
// takes only its own memory.
void RefLists::Clear() {
  left_.fill(kNoRoom);
  left_paged_.clear();
  pages_.GiveBack(0, used_ * sizeof(std::int16_t));
  used_ = 0;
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
  const std::uint32_t old_place = old.end - count;
  const auto size_class = static_cast<std::uint8_t>(old_class + 1);
  // An empty list of no room (class 0) goes the other way too, so that a
  // move here always has lines to copy: one test for both.
  if (static_cast<unsigned>(old_class) - 1 >= kFirstCopiedClass - 2u) return MoveOtherwise(list);
  std::uint32_t place = left_[size_class];
  if (place != kNoRoom) {
    std::memcpy(&left_[size_class], At(place), sizeof place);
  } else if (usable_ - used_ >= Room(size_class)) {
    place = static_cast<std::uint32_t>(used_);
    used_ += Room(size_class);
  } else {
    return MoveOtherwise(list);
  }
  // The list told before the copy, and its class as one more: fewer values
  // live across the copy, so that the move saves fewer registers.
  list = RefList{place + count, old.count_class + (std::uint32_t{1} << kCountBits)};
  std::int16_t* const from = At(old_place);
  CopyLines(At(place), from, count);
  // Left as Leave leaves a small room, by the pointer at hand.
  std::memcpy(from, &left_[old_class], sizeof old_place);
  left_[old_class] = old_place;
}

// Apart from Move, whose common way calls nothing: large rooms, and rooms
// cut from the range where it is made usable further.
void RefLists::MoveOtherwise(RefList& list) {
  const std::uint8_t old_class = SizeClass(list);
  const std::uint32_t count = Count(list);
  const auto size_class = static_cast<std::uint8_t>(old_class + 1);
  // Past the largest room (over 33 million lines) the run is out of memory.
  if (size_class >= kClasses || Room(size_class) <= count) throw std::bad_alloc();
  const std::uint32_t place = Take(size_class);
  if (old_class != 0) {
    const std::uint32_t old_place = list.end - count;
    std::memcpy(At(place), At(old_place), count * sizeof(std::int16_t));
    Leave(old_place, old_class);
  }
  list = RefList{place + count, count | std::uint32_t{size_class} << kCountBits};
}

std::uint32_t RefLists::TakeUnused(std::uint64_t at, std::uint64_t room) {
  if (at + room > usable_) {
    if (at + room >= kMaxLines || !pages_.MakeUsable((at + room) * sizeof(std::int16_t))) {
      throw std::bad_alloc();
    }
    usable_ = pages_.Usable() / sizeof(std::int16_t);
  }
  used_ = at + room;
  return static_cast<std::uint32_t>(at);
}

std::uint32_t RefLists::Take(std::uint8_t size_class) {
  const std::uint32_t room = Room(size_class);
  if (room >= kPagedFrom) {
    for (std::uint64_t& left : left_paged_) {
      if (left >> 32 != size_class) continue;
      const auto place = static_cast<std::uint32_t>(left);
      left = left_paged_.back();
      left_paged_.pop_back();
      return place;
    }
    return TakeUnused(PagedRoom(used_), PagedRoom(room));
  }
  if (const std::uint32_t place = left_[size_class]; place != kNoRoom) {
    std::memcpy(&left_[size_class], At(place), sizeof place);
    return place;
  }
  return TakeUnused(used_, room);
}

void RefLists::Leave(std::uint32_t place, std::uint8_t size_class) {
  const std::uint32_t room = Room(size_class);
  if (room >= kPagedFrom) {
    left_paged_.push_back(std::uint64_t{size_class} << 32 | place);
    pages_.GiveBack(std::size_t{place} * sizeof(std::int16_t),
                    (std::size_t{place} + PagedRoom(room)) * sizeof(std::int16_t));
    return;
  }
  std::memcpy(At(place), &left_[size_class], sizeof place);
  left_[size_class] = place;
  if (room >= kPageLines) {
    const std::size_t start = std::size_t{place} * sizeof(std::int16_t);
    pages_.GiveBack(start + sizeof place, start + room * sizeof(std::int16_t));
  }
}

}  // namespace brambler
