#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace brambler {

// The reference records of one file in the order of recording: for each, the
// symbol it belongs to and its RefLine. Filing only appends, so it never
// waits on memory; the report gathers each symbol's lines once, at its end.
// Records are kept in blocks, so that growing never copies them.
class RefRecords {
 public:
  // Each symbol's RefLine values in recorded order, the symbols one after
  // another: symbol s owns lines[starts[s]] up to lines[starts[s + 1]].
  struct BySymbol {
    std::vector<std::size_t> starts;
    std::vector<std::int16_t> lines;
  };

  void Clear();
  void Append(std::uint32_t symbol, std::int16_t ref_line);
  std::size_t Count() const { return count_; }
  BySymbol GatherBySymbol(std::size_t symbol_count) const;

 private:
  static constexpr std::size_t kBlockRecords = std::size_t{1} << 16;
  struct Block {
    std::array<std::uint32_t, kBlockRecords> symbols;
    std::array<std::int16_t, kBlockRecords> ref_lines;
  };

  // Calls record(symbol, ref_line) for every record in recorded order.
  template <typename Record>
  void ForEach(Record record) const;

  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t count_ = 0;
};

}  // namespace brambler
