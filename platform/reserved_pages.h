#pragma once

#include <cstddef>

namespace brambler {

// One range of addresses reserved at once and made usable from its start as
// it is needed, so that a place in it is an offset from one address; a page
// costs memory only once it is touched, and a stretch given back costs none
// until it is touched again.
class ReservedPages {
 public:
  // Reserves up to max_bytes (less where the system will not give as much).
  explicit ReservedPages(std::size_t max_bytes);
  ReservedPages(const ReservedPages&) = delete;
  ReservedPages& operator=(const ReservedPages&) = delete;
  ~ReservedPages();

  char* Data() const { return data_; }
  std::size_t Usable() const { return usable_; }
  // The first bytes made usable; false where they exceed the reserved range
  // or the system refuses them.
  bool MakeUsable(std::size_t bytes);
  // The whole pages within [from, to) given back; they read as zeros after.
  void GiveBack(std::size_t from, std::size_t to);

 private:
  char* data_ = nullptr;
  std::size_t reserved_ = 0;
  std::size_t usable_ = 0;
};

}  // namespace brambler
