#pragma once

#include <cstddef>

namespace brambler {

// Zeroed memory for a table that is written all over, its pages mapped
// writable at once: a zeroed page that is read before it is written faults
// twice (as the shared zero page, then as a page of its own), and even one
// fault a page costs more than mapping them together. Less than a huge page
// comes from the allocator, which takes it again for other blocks once it
// is freed; more has a mapping of its own, its whole huge pages on huge
// pages where the system offers them (one fault, or none, for 2 MB).
class ZeroedPages {
 public:
  ZeroedPages() = default;
  // Throws std::bad_alloc where the memory cannot be had.
  explicit ZeroedPages(std::size_t bytes);
  ZeroedPages(ZeroedPages&& other) noexcept;
  ZeroedPages& operator=(ZeroedPages&& other) noexcept;
  ~ZeroedPages();

  void* Data() const { return data_; }
  // The first bytes kept where they are, the rest given back.
  void Shrink(std::size_t bytes);

 private:
  void Release();

  void* data_ = nullptr;
  std::size_t mapped_ = 0;  // the mapping's length, or 0 for the allocator's
};

}  // namespace brambler
