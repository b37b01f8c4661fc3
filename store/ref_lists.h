#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/reserved_pages.h"

namespace brambler {

// One symbol's RefLine values in recorded order, side by side, told by
// eight bytes: the place past its last line, where the next is filed, and
// its count with the room's size class above it (RefLists reads them).
struct RefList {
  std::uint32_t end = 0;
  std::uint32_t count_class = 0;
};
static_assert(sizeof(RefList) == sizeof(std::uint64_t));

// The room of every symbol's RefList. A list that fills up moves to room
// about 1.4 times as large (a fifth larger from 64 lines on), and the room it leaves is taken by
// the next list that needs that much: few bytes go unused, and each list stays in one piece for the
// report to read. A room left behind holds the place of the one left before it, so that keeping
// them costs nothing besides their room: rooms are never smaller than a place. Every room lies in
// one reserved range, so that a place is a line's offset from its start.
class RefLists {
 public:
  RefLists();
  RefLists(const RefLists&) = delete;
  RefLists& operator=(const RefLists&) = delete;

  void Clear();
  void Append(RefList& list, std::int16_t ref_line) {
    if (list.count_class == full_[SizeClass(list)]) Move(list);
    *At(list.end) = ref_line;
    // The end and the count stepped by one add of their word: neither
    // carries into the other, as no room reaches past the places and the
    // count stays below its room, so its class holds.
    std::uint64_t both;
    std::memcpy(&both, static_cast<const void*>(&list), sizeof both);
    both += std::uint64_t{1} << 32 | 1;
    std::memcpy(static_cast<void*>(&list), &both, sizeof both);
  }
  // A new list, of one line.
  RefList Start(std::int16_t ref_line) {
    // A new symbol's room, of the smallest class, by no call where it is at hand.
    std::uint32_t place = left_[1];
    if (place != kNoRoom) {
      std::memcpy(&left_[1], At(place), sizeof place);
    } else if (usable_ - used_ >= kSmallestRoom) {
      place = static_cast<std::uint32_t>(used_);
      used_ += kSmallestRoom;
    } else {
      place = Take(1);
    }
    At(place)[0] = ref_line;
    return RefList{place + 1, 1 | std::uint32_t{1} << kCountBits};
  }
  std::span<const std::int16_t> Lines(const RefList& list) const {
    if (Count(list) == 0) return {};
    return {At(list.end - Count(list)), Count(list)};
  }
  static std::uint32_t Count(const RefList& list) { return list.count_class & kCountMask; }
  static std::uint8_t SizeClass(const RefList& list) {
    return static_cast<std::uint8_t>(list.count_class >> kCountBits);
  }
  static std::uint32_t Room(std::uint8_t size_class) { return kRooms[size_class]; }

 private:
  // A count takes the low 25 bits, its class the 7 above: no room is larger
  // than the count can tell.
  static constexpr int kCountBits = 25;
  static constexpr std::uint32_t kCountMask = (std::uint32_t{1} << kCountBits) - 1;
  static constexpr int kClasses = 1 << (32 - kCountBits);
  // A room left behind holds the place of the one left before it.
  static constexpr std::uint64_t kSmallestRoom = 4;
  static_assert(kSmallestRoom * sizeof(std::int16_t) >= sizeof(std::uint32_t));
  static constexpr std::uint32_t kNoRoom = UINT32_MAX;
  // Places are told by 32 bits.
  static constexpr std::uint64_t kMaxLines = std::uint64_t{1} << 32;
  // Rooms this large are copied by a call.
  static constexpr std::uint32_t kCopiedByCall = 128;
  // A room of a page's lines and more gives the whole pages inside it back
  // when it is left, but for the place it holds: what the rooms kept for the
  // next lists of their size cost in memory lies mostly in smaller ones.
  static constexpr std::uint32_t kPageLines = 4096 / sizeof(std::int16_t);
  // Rooms this large start on a page's bound and take whole pages of the
  // range, so that a room left behind gives all its pages back (its place is
  // kept apart) and a tail of one costs no memory until it is written.
  static constexpr std::uint32_t kPagedFrom = 8 * kPageLines;
  // The long lists hold most references: from this many lines their rooms
  // grow by a fifth, so that less of them stands empty (the peak memory of
  // a large program lies there), while a list is copied about five times
  // over its length.
  static constexpr std::uint32_t kLongList = 64;
  static constexpr std::array<std::uint32_t, kClasses> kRooms = [] {
    std::array<std::uint32_t, kClasses> rooms{};
    rooms[0] = 0;
    std::uint64_t room = kSmallestRoom;
    for (int c = 1; c < kClasses; ++c) {
      rooms[c] = static_cast<std::uint32_t>(room);
      const std::uint64_t larger = room < kLongList ? room * 7 / 5 : room * 6 / 5;
      room = std::min<std::uint64_t>(std::max(room + 1, larger), kCountMask);
    }
    return rooms;
  }();
  // A list's count and class where its room is full.
  static constexpr std::array<std::uint32_t, kClasses> kFull = [] {
    std::array<std::uint32_t, kClasses> full{};
    for (int c = 0; c < kClasses; ++c) full[c] = kRooms[c] | std::uint32_t(c) << kCountBits;
    return full;
  }();
  // The first class of rooms copied by a call.
  static constexpr int kFirstCopiedClass = [] {
    int c = 0;
    while (kRooms[c] < kCopiedByCall) ++c;
    return c;
  }();

  std::int16_t* At(std::uint32_t place) const { return lines_ + place; }
  void Move(RefList& list);
  [[gnu::noinline]] void MoveOtherwise(RefList& list);
  // The place of a room of size_class, and a place's room given back.
  std::uint32_t Take(std::uint8_t size_class);
  void Leave(std::uint32_t place, std::uint8_t size_class);
  // The place of room lines cut from the range at line at, from where no
  // room is cut yet, made usable.
  std::uint32_t TakeUnused(std::uint64_t at, std::uint64_t room);
  // Lines rounded up to whole pages.
  static std::uint64_t PagedRoom(std::uint64_t lines) {
    return (lines + kPageLines - 1) & ~std::uint64_t{kPageLines - 1};
  }

  ReservedPages pages_;
  std::int16_t* lines_;
  std::uint64_t used_ = 0;    // lines cut from the range, rooms left behind among them
  std::uint64_t usable_ = 0;  // lines made usable
  std::array<std::uint32_t, kClasses> left_;  // the last room left of each size, or kNoRoom
  // The rooms of kPagedFrom lines and more left, by place and class: few.
  std::vector<std::uint64_t> left_paged_;
  // kFull, read at the object's own address: the filing loop holds that in
  // a register, where the table's would be formed anew for each line filed.
  std::array<std::uint32_t, kClasses> full_ = kFull;
};

}  // namespace brambler
