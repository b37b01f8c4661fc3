#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace brambler {

// What the cross-reference report reads of the store. Kept apart from the
// store itself so that the report depends on the reading alone.
class SymbolTables {
 public:
  // A symbol's RefLine values in recorded order, held side by side.
  using RefLines = std::span<const std::int16_t>;
  using SymbolVisit = std::function<void(std::string_view symbol_text, RefLines ref_lines)>;
  struct Symbol {
    std::string_view text;
    RefLines ref_lines;
  };
  // The symbols with their lines, which lie in lines or in the tables. Valid
  // while the tables are unchanged.
  struct Listing {
    std::vector<Symbol> symbols;
    std::vector<std::int16_t> lines;
  };

  virtual ~SymbolTables() = default;
  // Every symbol in store order: chains 0..91, each in ascending byte order.
  virtual Listing ListSymbols() const = 0;
  virtual std::int64_t SymbolCount() const = 0;
  virtual std::int64_t ReferenceCount() const = 0;

  void VisitSymbols(const SymbolVisit& visit) const {
    for (const Symbol& symbol : ListSymbols().symbols) visit(symbol.text, symbol.ref_lines);
  }
};

}  // namespace brambler
