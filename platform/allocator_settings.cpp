#include "platform/allocator_settings.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace brambler {

void KeepFreedMemory() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // The bounds the allocator reaches by itself once it has given back a
  // few large blocks; its own first bounds return every block of 128 KB
  // and more to the system as soon as it is freed.
  constexpr int kMappedFrom = 32 << 20;
  (void)mallopt(M_MMAP_THRESHOLD, kMappedFrom);
  (void)mallopt(M_TRIM_THRESHOLD, 2 * kMappedFrom);
#endif
}

}  // namespace brambler
