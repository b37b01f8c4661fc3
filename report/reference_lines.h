#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "store/symbol_tables.h"

namespace brambler {

inline constexpr int kRefColumn = 16;
inline constexpr std::size_t kRefsPerLine = 7;

// The texts of the report's reference lines, symbol after symbol, made on a
// second thread a few thousand lines ahead of the one being printed. A line
// holds up to seven pictures "    #####"; every line of a symbol but its
// first begins with the blanks up to the column of the references.
class ReferenceLines {
 public:
  static constexpr std::size_t kIndent = kRefColumn - 1;

  explicit ReferenceLines(std::span<const SymbolTables::Symbol> symbols);
  // Stops the second thread; lines not asked for are dropped.
  ~ReferenceLines();
  ReferenceLines(const ReferenceLines&) = delete;
  ReferenceLines& operator=(const ReferenceLines&) = delete;

  // The next line; valid until the next call.
  std::string_view Next();

 private:
  static constexpr std::size_t kChunkLines = 2048;
  static constexpr std::size_t kChunkCount = 3;
  struct Chunk {
    std::string text;
    std::vector<std::uint32_t> ends;
    std::size_t next = 0;  // the next line handed out
  };

  void Render(Chunk& chunk);
  void Work();

  std::span<const SymbolTables::Symbol> symbols_;
  // Where rendering stands: the second thread's while it runs.
  std::size_t symbol_ = 0;
  std::size_t ref_ = 0;

  std::unique_ptr<Chunk> current_;
  std::mutex mutex_;
  std::condition_variable rendered_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Chunk>> full_;  // oldest first
  std::vector<std::unique_ptr<Chunk>> free_;
  std::exception_ptr failure_;
  bool closing_ = false;
  bool threaded_ = false;
  std::thread thread_;
};

}  // namespace brambler
