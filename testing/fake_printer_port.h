#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_port.h"

namespace brambler {

// A printer port for tests: keeps every byte it accepts and the titles of
// the jobs opened on it, and can be told to report a status error from some
// byte on, or at the opening.
class FakePrinterPort : public PrinterPort {
 public:
  int Open(std::string_view title) override {
    if (open_code_ != 0) return open_code_;
    titles_.emplace_back(title);
    return 0;
  }

  int Close() override {
    ++closes_;
    return 0;
  }

  int Send(std::uint8_t byte) override {
    ++handed_;
    if (fail_code_ != 0 && handed_ > fail_from_) return fail_code_;
    sent_.push_back(static_cast<char>(byte));
    return 0;
  }

  // The first n bytes handed in are accepted; every later one is refused
  // with code (24, 25 or 27) and not kept. Code 0 accepts everything again.
  void FailFrom(std::size_t n, int code) {
    fail_from_ = handed_ + n;
    fail_code_ = code;
  }

  void FailOpen(int code) { open_code_ = code; }
  // The port writes into this host file.
  void WriteInto(FileIdentity file) { host_file_ = file; }
  std::optional<FileIdentity> HostFile() const override { return host_file_; }

  const std::string& Sent() const { return sent_; }
  const std::vector<std::string>& Titles() const { return titles_; }
  int Closes() const { return closes_; }
  std::size_t Handed() const { return handed_; }

 private:
  std::string sent_;
  std::vector<std::string> titles_;
  int closes_ = 0;
  int open_code_ = 0;
  std::size_t handed_ = 0;
  std::size_t fail_from_ = 0;
  int fail_code_ = 0;
  std::optional<FileIdentity> host_file_;
};

// A machine with printer ports 1 to count (none to three), each a
// FakePrinterPort; any other number is a port the machine lacks.
class FakePrinterPorts : public PrinterPorts {
 public:
  explicit FakePrinterPorts(int count) : count_(count) {}

  PrinterPort* Port(int number) override {
    return number >= 1 && number <= count_ ? &ports_[number - 1] : nullptr;
  }
  FakePrinterPort& At(int number) { return ports_[number - 1]; }

 private:
  int count_;
  std::array<FakePrinterPort, 3> ports_;
};

}  // namespace brambler
