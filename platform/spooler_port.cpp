/*
 * Prints by streaming bytes into one job of a spooler queue. Open connects, checks the queue and
 * creates the job; Send gathers bytes in pending_, Flush writes them, and Close sends the rest and
 * ends the job through EndJob. Openings made while a job exists share it and are counted in
 * openings_. The first failed write stays in failure_ and answers later Sends. waited_ms_ goes
 * back to zero before the requests on the connection, so that KeepWaiting times each one alone.
 */
#include "platform/spooler_port.h"

#include <sys/socket.h>

#include "platform/control_bytes.h"
#include "platform/cp437.h"
#include "platform/printer_status.h"
#include "platform/spooler_status.h"
#include "platform/stop_signals.h"

namespace brambler {
namespace {

// Text made for a page of 80 columns and 60 odd lines: ten inches of lines
// and 6.7 inches of columns fit on letter and A4 paper alike.
constexpr const char* kTextOptions[][2] = {{"cpi", "12"}, {"lpi", "7"}};

// The title is shown by the spooler's tools, so it is UTF-8 without
// control bytes: the PC's symbols stand for them.
std::string TitleText(std::string_view title) {
  std::string text;
  AppendGlyphsAsUtf8(text, title);
  return text;
}

// What a queue tells of itself is not a job option.
bool IsJobOption(std::string_view name) {
  return !name.starts_with("printer-") && !name.starts_with("marker-") && name != "device-uri";
}

}  // namespace

SpoolerPort::SpoolerPort(SpoolerLibrary& library, std::string_view destination, Named named,
                         const StopSignals* stops)
    : library_(library), named_(named), stops_(stops) {
  // "office/draft" gives queue_ "office" and instance_ "draft"; without a slash the whole text is
  // the queue.
  const std::size_t slash = destination.find('/');
  queue_ = destination.substr(0, slash);
  if (slash != std::string_view::npos) instance_ = destination.substr(slash + 1);
}

SpoolerPort::~SpoolerPort() {
  if (job_ != 0) {
    // However many openings are outstanding, a count of one makes this Close end the job.
    openings_ = 1;
    Close();
  }
}

int SpoolerPort::Open(std::string_view title) {
  if (!library_.Loaded()) return errors::kDeviceUnavailable;
  // A further opening joins the job that exists, and its title is not used.
  if (job_ != 0) {
    ++openings_;
    return kPrinterReady;
  }
  const int status = CreateJob(title);
  if (status != kPrinterReady) {
    // CreateJob may fail with the connection already made; EndJob closes it, and with job_ at 0
    // there is nothing to cancel.
    EndJob(true);
    return status;
  }
  openings_ = 1;
  started_ = false;
  sheet_empty_ = true;
  failure_ = kPrinterReady;
  return kPrinterReady;
}

// The library calls this after each slice that a request has waited.
int SpoolerPort::KeepWaiting(http_t*, void* port) {
  auto& self = *static_cast<SpoolerPort*>(port);
  // Returning 0 makes the library give the request up. At 100 ms a slice, the 100th call reaches
  // 10000 and does so.
  self.waited_ms_ += kSliceMs;
  if (self.stops_ != nullptr && self.stops_->Caught() != 0) return 0;
  return self.waited_ms_ < kWaitMs ? 1 : 0;
}

int SpoolerPort::CreateJob(std::string_view title) {
  http_ = library_.connect(library_.server(), library_.port(), nullptr, AF_UNSPEC,
                           library_.encryption(), 1, kWaitMs, nullptr);
  const int unreachable =
      named_ == Named::kByUser ? errors::kDeviceTimeout : errors::kDeviceUnavailable;
  if (http_ == nullptr) return unreachable;
  library_.set_timeout(http_, kSliceMs / 1000.0, KeepWaiting, this);
  waited_ms_ = 0;
  cups_dest_t* dest = library_.get_named_dest(http_, queue_.empty() ? nullptr : queue_.c_str(),
                                              instance_.empty() ? nullptr : instance_.c_str());
  if (dest == nullptr) {
    const int status = PrinterStatusFromRequest(library_.last_error());
    return status == errors::kDeviceTimeout ? unreachable : status;
  }
  auto option = [&](const char* name) {
    // An option the queue does not report reads as empty text, which PrinterStatusFromQueue takes
    // as accepting and not stopped.
    const char* value = library_.get_option(name, dest->num_options, dest->options);
    return std::string_view(value == nullptr ? "" : value);
  };
  int status = PrinterStatusFromQueue(option("printer-is-accepting-jobs"), option("printer-state"),
                                      option("printer-state-reasons"));
  if (status == kPrinterReady) {
    // Kept as a copy because dest is freed below while later requests still need the name; for an
    // empty queue_ it is the name of the default queue found.
    name_ = dest->name;
    title_ = TitleText(title);
    int count = 0;
    cups_option_t* options = nullptr;
    // The instance's own options win over the page shape.
    for (int i = 0; i < dest->num_options; ++i) {
      const cups_option_t& given = dest->options[i];
      // Adding an option may move the array and returns the new count, so both are carried from
      // call to call until free_options.
      if (IsJobOption(given.name))
        count = library_.add_option(given.name, given.value, count, &options);
    }
    for (const auto& [name, value] : kTextOptions) {
      if (library_.get_option(name, count, options) == nullptr) {
        count = library_.add_option(name, value, count, &options);
      }
    }
    waited_ms_ = 0;
    job_ = library_.create_job(http_, name_.c_str(), title_.c_str(), count, options);
    if (job_ == 0) status = PrinterStatusFromRequest(library_.last_error());
    library_.free_options(count, options);
  }
  library_.free_dests(1, dest);
  return status;
}

int SpoolerPort::Send(std::uint8_t byte) {
  // After a failure bytes are no longer gathered; the same code comes back until a new job is
  // opened.
  if (failure_ != kPrinterReady) return failure_;
  if (job_ == 0) return errors::kDeviceFault;
  if (byte == kFormFeed && sheet_empty_) return kPrinterReady;
  // After "A", "\f\f" passes one form feed on: the first sets this to true and the second is
  // dropped above.
  sheet_empty_ = byte == kFormFeed;
  pending_.push_back(static_cast<char>(byte));
  if (pending_.size() < kBuffer) return kPrinterReady;
  failure_ = Flush();
  return failure_;
}

int SpoolerPort::StartDocument() {
  waited_ms_ = 0;
  const http_status_t status =
      library_.start_document(http_, name_.c_str(), job_, title_.c_str(), CUPS_FORMAT_TEXT, 1);
  if (status != HTTP_STATUS_CONTINUE) return PrinterStatusFromTransfer(status);
  started_ = true;
  return kPrinterReady;
}

int SpoolerPort::Flush() {
  // The document starts only with the first write, so started_ also tells Finish and Close whether
  // the job received anything.
  if (!started_) {
    if (const int status = StartDocument(); status != kPrinterReady) return status;
  }
  waited_ms_ = 0;
  const http_status_t status = library_.write_request_data(http_, pending_.data(), pending_.size());
  // Emptied even when the write failed: the job is then given up, and nothing is sent twice.
  pending_.clear();
  return status == HTTP_STATUS_CONTINUE ? kPrinterReady : PrinterStatusFromTransfer(status);
}

int SpoolerPort::Close() {
  // The test of job_ comes first, so closing a port that is not open leaves the count alone.
  if (job_ == 0 || --openings_ > 0) return kPrinterReady;
  // A port that failed has reported it: its job is given up without a
  // second report.
  if (failure_ != kPrinterReady) {
    EndJob(true);
    return kPrinterReady;
  }
  const int status = Finish();
  EndJob(status != kPrinterReady || !started_);
  return status;
}

int SpoolerPort::Finish() {
  if (!pending_.empty()) {
    if (const int status = Flush(); status != kPrinterReady) return status;
  }
  // A job that never received a byte is cancelled, not printed blank.
  if (!started_) return kPrinterReady;
  waited_ms_ = 0;
  const ipp_status_t status = library_.finish_document(http_, name_.c_str());
  // Values up to this one are successes, some with remarks about the job's attributes.
  if (status > IPP_STATUS_OK_CONFLICTING) return PrinterStatusFromRequest(status);
  return kPrinterReady;
}

void SpoolerPort::EndJob(bool cancel) {
  if (http_ != nullptr) {
    waited_ms_ = 0;
    // The cancel request uses the connection, so it has to come before the close.
    if (cancel && job_ != 0) library_.cancel_job(http_, name_.c_str(), job_, 0);
    library_.close(http_);
  }
  http_ = nullptr;
  job_ = 0;
  openings_ = 0;
  started_ = false;
  pending_.clear();
}

}  // namespace brambler
