#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace brambler {

// What the cross-reference report reads of the store. Kept apart from the
// store itself so that the report depends on the reading alone.
class SymbolTables {
 public:
  // A symbol's RefLine values in recorded order, held side by side.
  using RefLines = std::span<const std::int16_t>;
  using SymbolVisit = std::function<void(std::string_view symbol_text, RefLines ref_lines)>;

  virtual ~SymbolTables() = default;
  // Every symbol in store order: chains 0..91, each in ascending byte order.
  // What visit is given holds while the tables are unchanged.
  virtual void VisitSymbols(const SymbolVisit& visit) const = 0;
  virtual std::int64_t SymbolCount() const = 0;
  virtual std::int64_t ReferenceCount() const = 0;
};

}  // namespace brambler
