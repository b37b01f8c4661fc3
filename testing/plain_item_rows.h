#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/text_screen.h"

namespace brambler {

// Rows of plain items as the echo puts them, each row ended by an item that
// ends it, by a CR, or by the items filling it; and the same rows as bytes
// for the byte table, which shows them glyph by glyph.
struct PlainItemRows {
  enum class End { kEndingItem, kCarriageReturn, kFilled };
  int width;
  std::size_t size;  // of each item, 8 or more
  int items;         // before the row's end
  End end;
  int rows;
};

inline constexpr PlainItemRows kPlainItemRows[] = {
    {80, 14, 4, PlainItemRows::End::kEndingItem, 300},  // a row of 70, past the short copy
    {80, 9, 6, PlainItemRows::End::kEndingItem, 300},   // 63
    {80, 8, 7, PlainItemRows::End::kEndingItem, 300},   // 64
    {80, 13, 4, PlainItemRows::End::kEndingItem, 300},  // 65
    {40, 10, 2, PlainItemRows::End::kEndingItem, 300},
    {80, 14, 2, PlainItemRows::End::kCarriageReturn, 300},
    {80, 8, 0, PlainItemRows::End::kCarriageReturn, 30},  // rows with no plain run
    {80, 16, 5, PlainItemRows::End::kFilled, 300},
    {40, 8, 5, PlainItemRows::End::kFilled, 300},
};

inline std::uint64_t PlainItemHead(int row, int item) {
  return 0x2020202020202030ull + static_cast<std::uint64_t>(row % 10) +
         (static_cast<std::uint64_t>('A' + item % 26) << 8);
}

inline void PutPlainItemRows(TextScreen& screen, const PlainItemRows& c) {
  for (int row = 0; row < c.rows; ++row) {
    for (int item = 0; item < c.items; ++item)
      screen.PutPlainItem(PlainItemHead(row, item), c.size);
    if (c.end == PlainItemRows::End::kEndingItem) {
      screen.PutItemEndingRow(PlainItemHead(row, c.items), c.size);
    } else if (c.end == PlainItemRows::End::kCarriageReturn) {
      screen.WriteByte('\r');
    }
  }
}

inline std::string PlainItemRowsText(const PlainItemRows& c) {
  std::string text;
  const auto put = [&](int row, int item) {
    const std::uint64_t head = PlainItemHead(row, item);
    for (std::size_t i = 0; i < c.size; ++i) {
      text.push_back(i < 8 ? static_cast<char>(head >> (8 * i)) : ' ');
    }
  };
  for (int row = 0; row < c.rows; ++row) {
    for (int item = 0; item < c.items; ++item) put(row, item);
    if (c.end == PlainItemRows::End::kEndingItem) put(row, c.items);
    if (c.end != PlainItemRows::End::kFilled) text.push_back('\r');
  }
  return text;
}

}  // namespace brambler
