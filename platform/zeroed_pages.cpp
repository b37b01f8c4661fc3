#include "platform/zeroed_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "platform/pages.h"

namespace brambler {
namespace {

// The huge page of x86-64 and of most arm64 systems; elsewhere the advice
// only misses.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

void Unmap(std::uintptr_t from, std::uintptr_t to) {
  if (to > from) (void)munmap(reinterpret_cast<void*>(from), to - from);
}
// Without the advice the pages fault as they are touched.
void MapForWriting(std::uintptr_t from, std::uintptr_t to) {
#ifdef MADV_POPULATE_WRITE
  if (to > from) (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
}

}  // namespace

ZeroedPages::ZeroedPages(std::size_t bytes) {
  const std::uintptr_t page = PageSize();
  if (bytes < kHugePage) {
    data_ = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (data_ == nullptr) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(data_);
    MapForWriting(RoundUp(start, page), RoundDown(start + bytes, page));
    return;
  }
  const std::uintptr_t length = RoundUp(bytes, page);
  // Room to start on a huge page's bound, the rest given back.
  const std::uintptr_t slack = kHugePage - page;
  void* const mapped =
      mmap(nullptr, length + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t first = RoundUp(start, kHugePage);
  Unmap(start, first);
  Unmap(first + length, start + length + slack);
  data_ = reinterpret_cast<void*>(first);
  mapped_ = length;
#ifdef MADV_HUGEPAGE
  // Only whole huge pages: a part of one would take more memory than used.
  (void)madvise(data_, length & ~(kHugePage - 1), MADV_HUGEPAGE);
#endif
  MapForWriting(first, first + length);
}

ZeroedPages::ZeroedPages(ZeroedPages&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), mapped_(std::exchange(other.mapped_, 0)) {}

ZeroedPages& ZeroedPages::operator=(ZeroedPages&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

ZeroedPages::~ZeroedPages() { Release(); }

void ZeroedPages::Shrink(std::size_t bytes) {
  if (data_ == nullptr) return;
  if (mapped_ == 0) {
    // Memory that cannot be shrunk stays as it is.
    if (void* shrunk = std::realloc(data_, bytes == 0 ? 1 : bytes)) data_ = shrunk;
    return;
  }
  const std::uintptr_t kept = RoundUp(bytes == 0 ? 1 : bytes, PageSize());
  if (kept >= mapped_) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data_);
  Unmap(start + kept, start + mapped_);
  mapped_ = kept;
}

void ZeroedPages::Release() {
  if (mapped_ != 0) {
    Unmap(reinterpret_cast<std::uintptr_t>(data_),
          reinterpret_cast<std::uintptr_t>(data_) + mapped_);
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  mapped_ = 0;
}

}  // namespace brambler
