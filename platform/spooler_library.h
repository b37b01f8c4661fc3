#pragma once

#include <cups/cups.h>

namespace brambler {

// The print spooler's client library, loaded at run time so that a run that
// never prints to the spooler does not pay for loading it and everything it
// pulls in. The table holds the functions the spooler ports call.
class SpoolerLibrary {
 public:
  static constexpr const char* kFile = "libcups.so.2";

  explicit SpoolerLibrary(const char* file = kFile);
  ~SpoolerLibrary();
  SpoolerLibrary(const SpoolerLibrary&) = delete;
  SpoolerLibrary& operator=(const SpoolerLibrary&) = delete;

  // False when the library, or one of the functions below, is missing.
  bool Loaded() const { return loaded_; }

  decltype(&::cupsServer) server = nullptr;
  decltype(&::ippPort) port = nullptr;
  decltype(&::cupsEncryption) encryption = nullptr;
  decltype(&::httpConnect2) connect = nullptr;
  decltype(&::httpSetTimeout) set_timeout = nullptr;
  decltype(&::httpClose) close = nullptr;
  decltype(&::cupsGetNamedDest) get_named_dest = nullptr;
  decltype(&::cupsFreeDests) free_dests = nullptr;
  decltype(&::cupsGetOption) get_option = nullptr;
  decltype(&::cupsAddOption) add_option = nullptr;
  decltype(&::cupsFreeOptions) free_options = nullptr;
  decltype(&::cupsCreateJob) create_job = nullptr;
  decltype(&::cupsStartDocument) start_document = nullptr;
  decltype(&::cupsWriteRequestData) write_request_data = nullptr;
  decltype(&::cupsFinishDocument) finish_document = nullptr;
  decltype(&::cupsCancelJob2) cancel_job = nullptr;
  decltype(&::cupsLastError) last_error = nullptr;

 private:
  template <typename Function>
  void Resolve(Function& function, const char* name);

  void* handle_ = nullptr;
  bool loaded_ = false;
};

}  // namespace brambler
