#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace brambler {

// What the cross-reference report reads of the store. Kept apart from the
// store itself so that the report depends on the reading alone.
class SymbolTables {
 public:
  static constexpr std::int32_t kEndOfList = -1;
  using SymbolVisit = std::function<void(std::string_view symbol_text, std::int32_t first_ref)>;

  virtual ~SymbolTables() = default;
  // Every symbol in store order: chains 0..91, each in ascending byte order.
  virtual void VisitSymbols(const SymbolVisit& visit) const = 0;
  // A symbol's records run from its FirstRef along RefNext, in recorded order.
  virtual std::int16_t RefLine(std::int32_t ref) const = 0;
  virtual std::int32_t RefNext(std::int32_t ref) const = 0;
  virtual std::int64_t SymbolCount() const = 0;
  virtual std::int64_t ReferenceCount() const = 0;
};

}  // namespace brambler
