#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/printer_port.h"
#include "platform/spooler_library.h"

namespace brambler {

class StopSignals;

// A printer port realised by a queue of the print spooler, reached as its own
// clients reach it. Each opening creates a job, so a queue that is missing,
// stopped or refusing jobs shows at once; the bytes are streamed into it as
// plain text, which the spooler's text filter makes into pages, and the
// closing finishes it. A form feed on a sheet that is still empty is not
// passed on: the job has as many sheets as the report has pages.
class SpoolerPort : public PrinterPort {
 public:
  static constexpr std::size_t kBuffer = 8192;
  // How long the spooler may keep a request waiting, looked at in slices so
  // that a stop signal ends the wait at once.
  static constexpr int kWaitMs = 10000;
  static constexpr int kSliceMs = 100;

  // destination: a queue, "QUEUE/INSTANCE", or empty for the default. A
  // port that only stands in for a missing device is not there at all when
  // no spooler answers; one that was named for the spooler is not ready.
  enum class Named { kByUser, kInPlaceOfADevice };
  SpoolerPort(SpoolerLibrary& library, std::string_view destination, Named named = Named::kByUser,
              const StopSignals* stops = nullptr);
  ~SpoolerPort() override;
  SpoolerPort(const SpoolerPort&) = delete;
  SpoolerPort& operator=(const SpoolerPort&) = delete;

  int Open(std::string_view title) override;
  int Send(std::uint8_t byte) override;
  int Close() override;

 private:
  static int KeepWaiting(http_t* http, void* port);
  int CreateJob(std::string_view title);
  int StartDocument();
  int Flush();
  int Finish();
  void EndJob(bool cancel);

  SpoolerLibrary& library_;
  Named named_;
  const StopSignals* stops_;
  int waited_ms_ = 0;
  std::string queue_;
  std::string instance_;
  http_t* http_ = nullptr;
  std::string name_;
  std::string title_;
  int job_ = 0;
  int openings_ = 0;
  bool started_ = false;
  bool sheet_empty_ = true;
  int failure_ = 0;
  std::string pending_;
};

}  // namespace brambler
