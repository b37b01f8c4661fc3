/*
 * Opens the print client library at run time and fills the table of function pointers that
 * SpoolerPort calls through. The constructor looks up each name in turn, and a single missing one
 * makes Loaded() false, so a caller asks that before it uses a pointer.
 */
#include "platform/spooler_library.h"

#include <dlfcn.h>

namespace brambler {

SpoolerLibrary::SpoolerLibrary(const char* file) {
  // Never unloaded: the library keeps per-thread data whose destructors
  // must still be there when a thread ends.
  handle_ = ::dlopen(file, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle_ == nullptr) return;
  // Set before the lookups, because Resolve can only lower it.
  loaded_ = true;
  Resolve(server, "cupsServer");
  Resolve(port, "ippPort");
  Resolve(encryption, "cupsEncryption");
  Resolve(connect, "httpConnect2");
  Resolve(set_timeout, "httpSetTimeout");
  Resolve(close, "httpClose");
  Resolve(get_named_dest, "cupsGetNamedDest");
  Resolve(free_dests, "cupsFreeDests");
  Resolve(get_option, "cupsGetOption");
  Resolve(add_option, "cupsAddOption");
  Resolve(free_options, "cupsFreeOptions");
  Resolve(create_job, "cupsCreateJob");
  Resolve(start_document, "cupsStartDocument");
  Resolve(write_request_data, "cupsWriteRequestData");
  Resolve(finish_document, "cupsFinishDocument");
  Resolve(cancel_job, "cupsCancelJob2");
  Resolve(last_error, "cupsLastError");
}

SpoolerLibrary::~SpoolerLibrary() {
  // With RTLD_NODELETE this drops the handle and leaves the library's code mapped.
  if (handle_ != nullptr) ::dlclose(handle_);
}

template <typename Function>
void SpoolerLibrary::Resolve(Function& function, const char* name) {
  function = reinterpret_cast<Function>(::dlsym(handle_, name));
  if (function == nullptr) loaded_ = false;
}

}  // namespace brambler
