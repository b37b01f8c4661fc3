#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace brambler {

// What the cross-reference report reads of the store. Kept apart from the
// store itself so that the report depends on the reading alone.
class SymbolTables {
 public:
  // A symbol's RefLine values in recorded order, held side by side.
  using RefLines = std::span<const std::int16_t>;
  // What is done with each symbol, held by reference for the one walk: a
  // call through one pointer with the text and lines in registers, where a
  // std::function passed them through memory. The visit's own object comes
  // last, so that the text and lines arrive where the visit passes them on.
  class SymbolVisit {
   public:
    template <typename Visit>
    requires(!std::same_as<std::remove_cvref_t<Visit>, SymbolVisit> &&
             std::invocable<const Visit&, std::string_view, RefLines>)
        SymbolVisit(const Visit& visit)
        : visit_(&visit), call_([](std::string_view text, RefLines lines, const void* visit) {
            (*static_cast<const Visit*>(visit))(text, lines);
          }) {}
    void operator()(std::string_view symbol_text, RefLines ref_lines) const {
      call_(symbol_text, ref_lines, visit_);
    }

   private:
    const void* visit_;
    void (*call_)(std::string_view symbol_text, RefLines ref_lines, const void* visit);
  };

  virtual ~SymbolTables() = default;
  // Every symbol in store order: chains 0..91, each in ascending byte order.
  // What visit is given holds while the tables are unchanged.
  virtual void VisitSymbols(const SymbolVisit& visit) const = 0;
  virtual std::int64_t SymbolCount() const = 0;
  virtual std::int64_t ReferenceCount() const = 0;
};

}  // namespace brambler
