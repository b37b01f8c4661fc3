#include "run/channels.h"

#include <exception>
#include <vector>

#include "platform/run_error.h"

namespace brambler {
namespace {

constexpr int kChannelOutOfRange = 1100;
constexpr int kOpenBadName = 1101;
constexpr int kOpenAlreadyOpen = 1102;
constexpr int kOpenKeyboardForOutput = 1103;
constexpr int kOpenSerialOptions = 1104;
constexpr int kOpenAbsentDevice = 1105;
constexpr int kOpenAbsentPrinterPort = 1106;
constexpr int kOpenDeviceForInput = 1107;
constexpr int kOpenCreate = 1108;
constexpr int kOpenInputFile = 1109;
constexpr int kRenameOldBad = 1110;
constexpr int kRenameOldFind = 1111;
constexpr int kRenameNewBad = 1112;
constexpr int kRenameNewExists = 1113;
constexpr int kRenameNewFind = 1114;
constexpr int kRenameAcrossDrives = 1115;
constexpr int kRename = 1116;
constexpr int kOutputNotOpen = 1120;
constexpr int kOutputOpenForInput = 1121;
constexpr int kReaderNotOpen = 1122;
constexpr int kReaderOpenForOutput = 1123;
constexpr int kOpenPrinterPort = 1124;
constexpr int kClosePrinterPort = 1125;

constexpr std::size_t kSerialOptionsLimit = 64;

void Raise(int code, int location) {
  if (code != 0) throw RunError(code, location);
}

bool IsSerialOrCassette(DeviceName device) {
  return device == DeviceName::kCom1 || device == DeviceName::kCom2 || device == DeviceName::kCas1;
}

// The system has no serial or cassette device, whatever the mode.
void RefuseAbsentDevice(const ChannelName& name) {
  if (!IsSerialOrCassette(name.device)) return;
  if (name.device != DeviceName::kCas1 && name.after_colon > kSerialOptionsLimit) {
    Raise(errors::kBadFileName, kOpenSerialOptions);
  }
  Raise(errors::kDeviceUnavailable, kOpenAbsentDevice);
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
  if (channel < 1 || channel > kHighestChannel) Raise(errors::kBadFileNumber, kChannelOutOfRange);
  const ChannelName name = ReadName(text);
  if (name.kind == ChannelName::Kind::kBad) Raise(errors::kBadFileNumber, kOpenBadName);
  if (IsOpen(channel)) Raise(errors::kFileAlreadyOpen, kOpenAlreadyOpen);
  Channel opened =
      mode == ChannelMode::kOutput ? OpenForOutput(name, job_title, form) : OpenForInput(name);
  open_.emplace(channel, std::move(opened));
}

ChannelTable::Channel ChannelTable::OpenForOutput(const ChannelName& name,
                                                  std::string_view job_title, FileForm form) {
  Channel opened;
  opened.mode = ChannelMode::kOutput;
  if (name.kind == ChannelName::Kind::kDisk) {
    std::unique_ptr<OutputFile> file;
    Raise(files_.Create(name.drive, name.HostName(), &file), kOpenCreate);
    opened.disk = std::make_unique<DiskTarget>(std::move(file), form);
    opened.target = opened.disk.get();
    return opened;
  }
  RefuseAbsentDevice(name);
  switch (name.device) {
    case DeviceName::kKybd:
      Raise(errors::kBadFileMode, kOpenKeyboardForOutput);
      break;
    case DeviceName::kScrn:
      opened.target = &console_;
      break;
    case DeviceName::kLpt1:
      OpenPrinter(1, job_title, opened);
      break;
    case DeviceName::kLpt2:
      OpenPrinter(2, job_title, opened);
      break;
    default:
      OpenPrinter(3, job_title, opened);
      break;
  }
  return opened;
}

ChannelTable::Channel ChannelTable::OpenForInput(const ChannelName& name) {
  if (name.kind == ChannelName::Kind::kDevice) {
    RefuseAbsentDevice(name);
    Raise(errors::kBadFileMode, kOpenDeviceForInput);
  }
  Channel opened;
  opened.mode = ChannelMode::kInput;
  Raise(files_.OpenInput(name.drive, name.HostName(), &opened.file), kOpenInputFile);
  opened.reader = std::make_unique<SourceReader>(*opened.file);
  return opened;
}

// The port's position outlives the channel; its job does not.
void ChannelTable::OpenPrinter(int port, std::string_view job_title, Channel& opened) {
  PrinterPort* found = printers_.Port(port);
  if (found == nullptr) Raise(errors::kDeviceUnavailable, kOpenAbsentPrinterPort);
  Raise(found->Open(job_title), kOpenPrinterPort);
  std::unique_ptr<PrinterTarget>& target = printer_targets_[port - 1];
  if (!target) target = std::make_unique<PrinterTarget>(*found);
  opened.target = target.get();
  opened.printer = found;
}

void ChannelTable::CloseChannel(int channel) {
  const auto found = open_.find(channel);
  if (found == open_.end()) return;
  Channel closing = std::move(found->second);
  open_.erase(found);
  if (closing.disk) closing.disk->Close();
  if (closing.printer) Raise(closing.printer->Close(), kClosePrinterPort);
}

// Every channel is closed even when one of them fails; the first failure is
// raised afterwards.
void ChannelTable::CloseAll() {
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
  const ChannelName old_name = ReadName(old_text);
  if (old_name.kind != ChannelName::Kind::kDisk) Raise(errors::kBadFileName, kRenameOldBad);
  Raise(files_.Find(old_name.drive, old_name.HostName(), nullptr), kRenameOldFind);
  const ChannelName new_name = ReadName(new_text);
  if (new_name.kind != ChannelName::Kind::kDisk) Raise(errors::kBadFileName, kRenameNewBad);
  const int found = files_.Find(new_name.drive, new_name.HostName(), nullptr);
  if (found == 0) Raise(errors::kFileAlreadyExists, kRenameNewExists);
  if (found != errors::kFileNotFound) Raise(found, kRenameNewFind);
  if (new_name.drive != old_name.drive) Raise(errors::kBadFileName, kRenameAcrossDrives);
  Raise(files_.Rename(old_name.drive, old_name.HostName(), new_name.HostName()), kRename);
}

bool ChannelTable::FileExists(std::string_view text) {
  const ChannelName name = ReadName(text);
  if (name.kind != ChannelName::Kind::kDisk) Raise(errors::kBadFileName, kRenameOldBad);
  const int found = files_.Find(name.drive, name.HostName(), nullptr);
  if (found == errors::kFileNotFound) return false;
  Raise(found, kRenameOldFind);
  return true;
}

bool ChannelTable::IsSameFile(std::string_view output, std::string_view input) {
  const ChannelName a = ReadName(output);
  const ChannelName b = ReadName(input);
  if (a.kind != ChannelName::Kind::kDisk || b.kind != ChannelName::Kind::kDisk) return false;
  if (a.IsStandardStream()) return false;
  FileIdentity identity_a, identity_b;
  return files_.Find(a.drive, a.HostName(), &identity_a) == 0 &&
         files_.Find(b.drive, b.HostName(), &identity_b) == 0 && identity_a == identity_b;
}

ChannelTable::Channel& ChannelTable::Find(int channel, int location) {
  const auto found = open_.find(channel);
  if (found == open_.end()) Raise(errors::kBadFileNumber, location);
  return found->second;
}

PrintTarget& ChannelTable::Output(int channel) {
  Channel& open = Find(channel, kOutputNotOpen);
  if (open.mode != ChannelMode::kOutput) Raise(errors::kBadFileMode, kOutputOpenForInput);
  return *open.target;
}

SourceReader& ChannelTable::Reader(int channel) {
  Channel& open = Find(channel, kReaderNotOpen);
  if (open.mode != ChannelMode::kInput) Raise(errors::kBadFileMode, kReaderOpenForOutput);
  return *open.reader;
}

}  // namespace brambler
