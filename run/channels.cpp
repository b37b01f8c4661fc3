/*
 * Keeps the open channels in a map from number to Channel and turns names, read by the rules given
 * at construction, into disk files, printer ports or the console. OpenChannel builds a Channel for
 * the mode and enters it last; Output and Reader then look it up and give its target or reader,
 * until CloseChannel takes it out. Renaming and the checks for existence and sameness work on
 * names alone and leave the map untouched. Status codes from the file system and the ports become
 * a RunError with a place through Raise.
 */
#include "run/channels.h"

#include <exception>
#include <vector>

#include "platform/error_locations.h"
#include "platform/run_error.h"

namespace brambler {
namespace {

constexpr std::size_t kSerialOptionsLimit = 64;

// A code of 0 passes, so a status can be handed in directly. With any other code this does not
// return, which callers rely on where no return follows.
void Raise(int code, int location) {
  if (code != 0) throw RunError(code, location);
}

bool IsSerialOrCassette(DeviceName device) {
  return device == DeviceName::kCom1 || device == DeviceName::kCom2 || device == DeviceName::kCas1;
}

// The printer port a device name reaches, 1 to 3; 0 for any other device.
int PortNumber(DeviceName device) {
  switch (device) {
    case DeviceName::kLpt1:
      return 1;
    case DeviceName::kLpt2:
      return 2;
    case DeviceName::kLpt3:
      return 3;
    default:
      return 0;
  }
}

// The system has no serial or cassette device, whatever the mode.
void RefuseAbsentDevice(const ChannelName& name) {
  if (!IsSerialOrCassette(name.device)) return;
  // "COM1:" with 65 characters behind the colon is a bad name; with 64 it is an absent device.
  // CAS1 skips the length check.
  if (name.device != DeviceName::kCas1 && name.after_colon > kSerialOptionsLimit) {
    Raise(errors::kBadFileName, locations::kOpenSerialOptions);
  }
  Raise(errors::kDeviceUnavailable, locations::kOpenAbsentDevice);
}

}  // namespace

ChannelTable::ChannelTable(FileSystem& files, PrinterPorts& printers, PrintTarget& console,
                           NameRules rules)
    : files_(files), printers_(printers), console_(console), rules_(rules) {}

ChannelName ChannelTable::ReadName(std::string_view text) const {
  return rules_ == NameRules::kHostPaths ? ReadHostPathName(text) : ReadChannelName(text);
}

void ChannelTable::OpenChannel(int channel, std::string_view text, ChannelMode mode,
                               std::string_view job_title, FileForm form) {
  // The range, the name and whether the channel is taken are checked before anything is created,
  // so a call for a channel in use cannot touch the file it names.
  if (channel < 1 || channel > kHighestChannel)
    Raise(errors::kBadFileNumber, locations::kChannelOutOfRange);
  const ChannelName name = ReadName(text);
  if (name.kind == ChannelName::Kind::kBad) Raise(errors::kBadFileNumber, locations::kOpenBadName);
  if (IsOpen(channel)) Raise(errors::kFileAlreadyOpen, locations::kOpenAlreadyOpen);
  Channel opened =
      mode == ChannelMode::kOutput ? OpenForOutput(name, job_title, form) : OpenForInput(name);
  // Entered only once opening has succeeded: an error above leaves the number free.
  open_.emplace(channel, std::move(opened));
}

ChannelTable::Channel ChannelTable::OpenForOutput(const ChannelName& name,
                                                  std::string_view job_title, FileForm form) {
  Channel opened;
  opened.mode = ChannelMode::kOutput;
  if (name.kind == ChannelName::Kind::kDisk) {
    std::unique_ptr<OutputFile> file;
    Raise(files_.Create(name.drive, name.HostName(), &file), locations::kOpenCreate);
    opened.disk = std::make_unique<DiskTarget>(std::move(file), form);
    // A plain pointer to the object that disk owns. It stays good when the Channel is moved into
    // the map, as the object itself does not move.
    opened.target = opened.disk.get();
    return opened;
  }
  RefuseAbsentDevice(name);
  switch (name.device) {
    case DeviceName::kKybd:
      Raise(errors::kBadFileMode, locations::kOpenKeyboardForOutput);
      break;
    case DeviceName::kScrn:
      opened.target = &console_;
      break;
    default:
      // Only the three LPT names are left here, so the port number is 1 to 3.
      OpenPrinter(PortNumber(name.device), job_title, opened);
      break;
  }
  return opened;
}

ChannelTable::Channel ChannelTable::OpenForInput(const ChannelName& name) {
  if (name.kind == ChannelName::Kind::kDevice) {
    RefuseAbsentDevice(name);
    // Raised for the devices that do exist too: input comes from disk names only.
    Raise(errors::kBadFileMode, locations::kOpenDeviceForInput);
  }
  Channel opened;
  opened.mode = ChannelMode::kInput;
  Raise(files_.OpenInput(name.drive, name.HostName(), &opened.file), locations::kOpenInputFile);
  opened.reader = std::make_unique<SourceReader>(*opened.file);
  return opened;
}

// The port's position outlives the channel; its job does not.
void ChannelTable::OpenPrinter(int port, std::string_view job_title, Channel& opened) {
  PrinterPort* found = printers_.Port(port);
  if (found == nullptr) Raise(errors::kDeviceUnavailable, locations::kOpenAbsentPrinterPort);
  Raise(found->Open(job_title), locations::kOpenPrinterPort);
  // The target is made at the port's first opening and kept in slot port - 1, so LPT2 uses slot 1
  // and finds its old position when it is opened again.
  std::unique_ptr<PrinterTarget>& target = printer_targets_[port - 1];
  if (!target) target = std::make_unique<PrinterTarget>(*found);
  opened.target = target.get();
  opened.printer = found;
}

void ChannelTable::CloseChannel(int channel) {
  const auto found = open_.find(channel);
  if (found == open_.end()) return;
  // Taken out of the map before closing, so the number is free again even when closing raises an
  // error. A number that is not open is passed over silently.
  Channel closing = std::move(found->second);
  open_.erase(found);
  if (closing.disk) closing.disk->Close();
  if (closing.printer) Raise(closing.printer->Close(), locations::kClosePrinterPort);
}

// Every channel is closed even when one of them fails; the first failure is
// raised afterwards.
void ChannelTable::CloseAll() {
  // CloseChannel erases from open_, so the numbers are copied first; walking the map itself would
  // leave the loop on an erased entry.
  std::vector<int> channels;
  for (const auto& [channel, unused] : open_) channels.push_back(channel);
  std::exception_ptr failure;
  for (const int channel : channels) {
    try {
      CloseChannel(channel);
    } catch (const RunError&) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void ChannelTable::RenameFile(std::string_view old_text, std::string_view new_text) {
  // The old name is checked and found before the new one is read; this order decides which error a
  // call with two bad names gives.
  const ChannelName old_name = ReadName(old_text);
  if (old_name.kind != ChannelName::Kind::kDisk)
    Raise(errors::kBadFileName, locations::kRenameOldBad);
  Raise(files_.Find(old_name.drive, old_name.HostName(), nullptr), locations::kRenameOldFind);
  const ChannelName new_name = ReadName(new_text);
  if (new_name.kind != ChannelName::Kind::kDisk)
    Raise(errors::kBadFileName, locations::kRenameNewBad);
  // A name renamed to itself names the file just found: it exists.
  const bool same = new_name.drive == old_name.drive && new_name.HostName() == old_name.HostName();
  const int found = same ? 0 : files_.Find(new_name.drive, new_name.HostName(), nullptr);
  if (found == 0) Raise(errors::kFileAlreadyExists, locations::kRenameNewExists);
  // Only kFileNotFound lets the rename go on; another code means that the search itself failed.
  if (found != errors::kFileNotFound) Raise(found, locations::kRenameNewFind);
  // Reached only when the new name is free, so renaming "A:X" to "B:Y" where B has a Y reports the
  // existing file, not the drives.
  if (new_name.drive != old_name.drive) Raise(errors::kBadFileName, locations::kRenameAcrossDrives);
  Raise(files_.Rename(old_name.drive, old_name.HostName(), new_name.HostName()),
        locations::kRename);
}

bool ChannelTable::FileExists(std::string_view text) {
  const ChannelName name = ReadName(text);
  // Failures here carry the places RenameFile uses for its old name.
  if (name.kind != ChannelName::Kind::kDisk) Raise(errors::kBadFileName, locations::kRenameOldBad);
  const int found = files_.Find(name.drive, name.HostName(), nullptr);
  if (found == errors::kFileNotFound) return false;
  Raise(found, locations::kRenameOldFind);
  return true;
}

bool ChannelTable::IsSameFile(std::string_view output, std::string_view input) {
  const ChannelName a = ReadName(output);
  // A "-" for the output is compared by the file that standard output goes to, if there is one.
  const std::optional<FileIdentity> file =
      a.IsStandardStream() ? files_.StandardOutputFile() : HostFile(a);
  // Two names without a file would compare equal as empty optionals, so the first has to hold one.
  return file && file == HostFile(ReadName(input));
}

// A printer port that is a plain file is a host file like a disk name.
std::optional<FileIdentity> ChannelTable::HostFile(const ChannelName& name) {
  FileIdentity identity;
  if (name.kind == ChannelName::Kind::kDisk) {
    if (files_.Find(name.drive, name.HostName(), &identity) != 0) return std::nullopt;
    return identity;
  }
  if (name.kind != ChannelName::Kind::kDevice) return std::nullopt;
  const int port = PortNumber(name.device);
  // Port 0 stands for the devices that are no printer; they have no host file.
  PrinterPort* printer = port == 0 ? nullptr : printers_.Port(port);
  return printer == nullptr ? std::nullopt : printer->HostFile();
}

ChannelTable::Channel& ChannelTable::Find(int channel, int location) {
  const auto found = open_.find(channel);
  // Raise throws here, so the end iterator is never dereferenced.
  if (found == open_.end()) Raise(errors::kBadFileNumber, location);
  return found->second;
}

PrintTarget& ChannelTable::Output(int channel) {
  Channel& open = Find(channel, locations::kOutputNotOpen);
  if (open.mode != ChannelMode::kOutput)
    Raise(errors::kBadFileMode, locations::kOutputOpenForInput);
  // For a disk channel the reference lasts only until the channel is closed, which destroys the
  // target.
  return *open.target;
}

SourceReader& ChannelTable::Reader(int channel) {
  Channel& open = Find(channel, locations::kReaderNotOpen);
  if (open.mode != ChannelMode::kInput)
    Raise(errors::kBadFileMode, locations::kReaderOpenForOutput);
  return *open.reader;
}

}  // namespace brambler
