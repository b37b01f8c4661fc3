#pragma once

namespace brambler {

// Asks the allocator, once at the start, to keep the memory a run frees for
// the run's next allocations rather than give it back to the system and
// fault it in afresh: large blocks come from its heap, where the tables and
// texts the store leaves behind are taken again, and the heap is not
// trimmed while the store grows.
void KeepFreedMemory();

}  // namespace brambler
