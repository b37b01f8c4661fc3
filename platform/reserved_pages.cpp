#include "platform/reserved_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace brambler {
namespace {

std::size_t PageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }
// Made usable in steps of at least this much: one call per step.
constexpr std::size_t kUsableStep = std::size_t{1} << 20;
// A reservation smaller than this is not tried: the range would not serve.
constexpr std::size_t kLeastReserved = std::size_t{64} << 20;

}  // namespace

// Reserved with no access, which commits no memory, so that a strict
// overcommit policy counts only what is made usable.
ReservedPages::ReservedPages(std::size_t max_bytes) {
  const std::size_t page = PageSize();
  std::size_t bytes = (max_bytes + page - 1) & ~(page - 1);
  for (; bytes >= std::min(max_bytes, kLeastReserved) && bytes != 0; bytes /= 2) {
    void* const mapped =
        mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped != MAP_FAILED) {
      data_ = static_cast<char*>(mapped);
      reserved_ = bytes;
      return;
    }
  }
}

ReservedPages::~ReservedPages() {
  if (data_ != nullptr) (void)munmap(data_, reserved_);
}

bool ReservedPages::MakeUsable(std::size_t bytes) {
  if (bytes <= usable_) return true;
  if (bytes > reserved_) return false;
  const std::size_t page = PageSize();
  const std::size_t wanted = std::max(bytes, usable_ + std::max(kUsableStep, usable_ / 8));
  const std::size_t usable = std::min(reserved_, (wanted + page - 1) & ~(page - 1));
  if (mprotect(data_ + usable_, usable - usable_, PROT_READ | PROT_WRITE) != 0) return false;
  usable_ = usable;
  return true;
}

void ReservedPages::GiveBack(std::size_t from, std::size_t to) {
  const std::size_t page = PageSize();
  from = (from + page - 1) & ~(page - 1);
  to = std::min(to, usable_) & ~(page - 1);
  if (to > from) (void)madvise(data_ + from, to - from, MADV_DONTNEED);
}

}  // namespace brambler
