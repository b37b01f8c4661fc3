#include "platform/reserved_pages.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>

#include "platform/pages.h"

namespace brambler {
namespace {

// Made usable in steps of at least this much: one call per step; and the
// least range tried.
constexpr std::size_t kUsableStep = std::size_t{1} << 20;

// Under a limit on the process's addresses, half of what it leaves, so that
// the rest of the run still finds room: the reserved range counts against
// the limit though it commits nothing.
std::size_t WithinAddressLimit(std::size_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return bytes;
  const std::size_t used = MappedBytes();
  const std::size_t left = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
  return std::min(bytes, left / 2);
}

}  // namespace

// Reserved with no access, which commits no memory, so that a strict
// overcommit policy counts only what is made usable.
ReservedPages::ReservedPages(std::size_t max_bytes) {
  const std::size_t page = PageSize();
  std::size_t bytes = RoundUp(WithinAddressLimit(max_bytes), page);
  for (; bytes >= std::min(max_bytes, kUsableStep) && bytes != 0;
       bytes = RoundDown(bytes / 2, page)) {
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
  const std::size_t usable = std::min<std::size_t>(reserved_, RoundUp(wanted, page));
  if (mprotect(data_ + usable_, usable - usable_, PROT_READ | PROT_WRITE) != 0) return false;
  usable_ = usable;
  return true;
}

void ReservedPages::GiveBack(std::size_t from, std::size_t to) {
  const std::size_t page = PageSize();
  from = RoundUp(from, page);
  to = RoundDown(std::min(to, usable_), page);
  if (to > from) (void)madvise(data_ + from, to - from, MADV_DONTNEED);
}

}  // namespace brambler
