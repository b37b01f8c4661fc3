#include "store/ref_lists.h"

#include <cstring>
#include <new>

namespace brambler {

void RefLists::Clear() {
  left_.fill(nullptr);
  blocks_.clear();
  block_used_ = kBlockLines;
  own_.clear();
  own_free_.clear();
}

void RefLists::Move(RefList& list) {
  // Past the largest room (over a thousand million lines) the run is out of memory.
  if (list.size_class + 1 >= kClasses) throw std::bad_alloc();
  const auto size_class = static_cast<std::uint8_t>(list.size_class + 1);
  std::int16_t* lines = Take(size_class);
  if (list.count != 0) std::memcpy(lines, list.lines, list.count * sizeof *lines);
  if (list.lines != nullptr) Leave(list.lines, list.size_class);
  list.lines = lines;
  list.size_class = size_class;
}

std::int16_t* RefLists::Take(std::uint8_t size_class) {
  const std::uint32_t room = Room(size_class);
  if (room >= kOwnAllocation) {
    std::uint32_t number;
    if (own_free_.empty()) {
      number = static_cast<std::uint32_t>(own_.size());
      own_.emplace_back();
    } else {
      number = own_free_.back();
      own_free_.pop_back();
    }
    own_[number] = std::make_unique_for_overwrite<std::int16_t[]>(kOwnHeader + room);
    std::memcpy(own_[number].get(), &number, sizeof number);
    return own_[number].get() + kOwnHeader;
  }
  if (std::int16_t* lines = left_[size_class]; lines != nullptr) {
    std::memcpy(&left_[size_class], lines, kPlace);
    return lines;
  }
  if (kBlockLines - block_used_ < room) {
    blocks_.push_back(std::make_unique_for_overwrite<std::int16_t[]>(kBlockLines));
    block_used_ = 0;
  }
  std::int16_t* lines = blocks_.back().get() + block_used_;
  block_used_ += room;
  return lines;
}

void RefLists::Leave(std::int16_t* lines, std::uint8_t size_class) {
  if (Room(size_class) < kOwnAllocation) {
    std::memcpy(lines, &left_[size_class], kPlace);
    left_[size_class] = lines;
    return;
  }
  std::uint32_t number;
  std::memcpy(&number, lines - kOwnHeader, sizeof number);
  own_[number].reset();
  own_free_.push_back(number);
}

}  // namespace brambler
