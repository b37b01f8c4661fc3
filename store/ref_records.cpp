/*
 * Appends symbol and line pairs to fixed-size blocks, then sorts them into one array grouped by
 * symbol. count_ tells both where the next record goes and how many slots hold one.
 */
#include "store/ref_records.h"

#include <algorithm>

namespace brambler {

void RefRecords::Clear() {
  blocks_.clear();
  count_ = 0;
}

void RefRecords::Append(std::uint32_t symbol, std::int16_t ref_line) {
  const std::size_t at = count_ % kBlockRecords;
  // Record 65536 opens the second block at slot 0. The block is not zeroed, so slots past count_
  // must not be read.
  if (at == 0) blocks_.push_back(std::make_unique_for_overwrite<Block>());
  Block& block = *blocks_.back();
  block.symbols[at] = symbol;
  block.ref_lines[at] = ref_line;
  ++count_;
}

template <typename Record>
void RefRecords::ForEach(Record record) const {
  std::size_t left = count_;
  for (const auto& block : blocks_) {
    const std::size_t held = std::min(left, kBlockRecords);
    for (std::size_t i = 0; i < held; ++i) record(block->symbols[i], block->ref_lines[i]);
    left -= held;
  }
}

// A counting sort by symbol: stable, so each symbol keeps its recorded order.
RefRecords::BySymbol RefRecords::GatherBySymbol(std::size_t symbol_count) const {
  BySymbol by_symbol;
  std::vector<std::size_t>& starts = by_symbol.starts;
  starts.assign(symbol_count + 1, 0);
  // Counted one place up, so that the running sum makes counts 2, 0, 3 into starts 0, 2, 2, 5.
  // Each symbol must be below symbol_count.
  ForEach([&](std::uint32_t symbol, std::int16_t) { ++starts[symbol + 1]; });
  for (std::size_t s = 1; s <= symbol_count; ++s) starts[s] += starts[s - 1];
  std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
  by_symbol.lines.resize(count_);
  ForEach([&](std::uint32_t symbol, std::int16_t ref_line) {
    by_symbol.lines[next[symbol]++] = ref_line;
  });
  return by_symbol;
}

}  // namespace brambler
