#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace brambler {

// One symbol's RefLine values in recorded order, side by side.
struct RefList {
  std::int16_t* lines = nullptr;
  std::uint32_t count = 0;
  std::uint8_t size_class = 0;  // its room: RefLists::Room(size_class) lines
};

// The room of every symbol's RefList. A list that fills up moves to room
// about 1.4 times as large, and the room it leaves is taken by the next list
// that needs that much: few bytes go unused, and each list stays in one piece
// for the report to read. A room left behind holds the place of the one left
// before it, so that keeping them costs nothing besides their room: rooms
// are never smaller than a place.
class RefLists {
 public:
  RefLists() = default;
  RefLists(const RefLists&) = delete;
  RefLists& operator=(const RefLists&) = delete;

  void Clear();
  void Append(RefList& list, std::int16_t ref_line) {
    if (list.count == Room(list.size_class)) Move(list);
    list.lines[list.count++] = ref_line;
  }
  static std::span<const std::int16_t> Lines(const RefList& list) {
    return {list.lines, list.count};
  }
  static std::uint32_t Room(std::uint8_t size_class) { return kRooms[size_class]; }

 private:
  static constexpr int kClasses = 192;
  static constexpr std::size_t kPlace = sizeof(std::int16_t*);
  static constexpr std::uint64_t kSmallestRoom = kPlace / sizeof(std::int16_t);
  // Rooms this large are allocated one by one, and given back when left;
  // the number of their allocation stands in the two lines before them.
  static constexpr std::uint32_t kOwnAllocation = 64;
  // The long lists hold most references: their rooms grow by an eighth, so
  // that less of them stands empty, and the copies are cheap beside filing.
  static constexpr std::array<std::uint32_t, kClasses> kRooms = [] {
    std::array<std::uint32_t, kClasses> rooms{};
    rooms[0] = 0;
    std::uint64_t room = kSmallestRoom;
    for (int c = 1; c < kClasses; ++c) {
      rooms[c] = static_cast<std::uint32_t>(room);
      const std::uint64_t larger = room < kOwnAllocation ? room * 7 / 5 : room * 9 / 8;
      room = std::min<std::uint64_t>(std::max(room + 1, larger), UINT32_MAX);
    }
    return rooms;
  }();
  static constexpr std::size_t kOwnHeader = 2;
  static constexpr std::size_t kBlockLines = 64 * 1024;

  void Move(RefList& list);
  std::int16_t* Take(std::uint8_t size_class);
  void Leave(std::int16_t* lines, std::uint8_t size_class);

  std::vector<std::unique_ptr<std::int16_t[]>> blocks_;
  std::size_t block_used_ = kBlockLines;
  std::array<std::int16_t*, kClasses> left_{};  // the last room left of each size
  std::vector<std::unique_ptr<std::int16_t[]>> own_;
  std::vector<std::uint32_t> own_free_;  // numbers of allocations given back
};

}  // namespace brambler
