#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/byte_files.h"
#include "platform/file_system.h"
#include "platform/printer_port.h"
#include "report/disk_target.h"
#include "report/print_target.h"
#include "report/printer_target.h"
#include "run/channel_name.h"
#include "source/source_reader.h"

namespace brambler {

enum class ChannelMode { kInput, kOutput };

// How names are read: the system's drives and 8 + 3 names, or host paths as
// the command line gives them.
enum class NameRules { kSystem, kHostPaths };

// The numbered channels of the run, each open on a disk file or a device, and
// the test that a file exists. Failures are
// raised as RunError with the system's codes.
class ChannelTable {
 public:
  static constexpr int kHighestChannel = 15;

  // console is the target that "SCRN:" gives; printer positions are kept per
  // port for as long as the table lives.
  ChannelTable(FileSystem& files, PrinterPorts& printers, PrintTarget& console,
               NameRules rules = NameRules::kSystem);

  // A printer opened for output starts a job named job_title; a disk file
  // opened for output receives its bytes in the given form.
  void OpenChannel(int channel, std::string_view name, ChannelMode mode,
                   std::string_view job_title = {}, FileForm form = FileForm::kDos);
  // A disk file open for output receives its end-of-file mark and a printer
  // ends its job; a channel that is not open is left alone.
  void CloseChannel(int channel);
  void CloseAll();
  void RenameFile(std::string_view old_name, std::string_view new_name);
  // Whether a file has the name: the existence test of an input file. A bad
  // name, a device name or a disk fault is raised as RenameFile raises it.
  bool FileExists(std::string_view name);
  // Whether writing output would destroy the existing file that input reads:
  // both reach one host file, output as a disk name, as a printer port that
  // is a plain file, or as standard output that is one.
  bool IsSameFile(std::string_view output, std::string_view input);

  bool IsOpen(int channel) const { return open_.contains(channel); }
  PrintTarget& Output(int channel);
  SourceReader& Reader(int channel);

 private:
  struct Channel {
    ChannelMode mode = ChannelMode::kOutput;
    PrintTarget* target = nullptr;
    PrinterPort* printer = nullptr;
    std::unique_ptr<DiskTarget> disk;
    std::unique_ptr<InputFile> file;
    std::unique_ptr<SourceReader> reader;
  };

  Channel OpenForOutput(const ChannelName& name, std::string_view job_title, FileForm form);
  Channel OpenForInput(const ChannelName& name);
  void OpenPrinter(int port, std::string_view job_title, Channel& opened);
  std::optional<FileIdentity> HostFile(const ChannelName& name);
  Channel& Find(int channel, int location);
  ChannelName ReadName(std::string_view text) const;

  FileSystem& files_;
  PrinterPorts& printers_;
  PrintTarget& console_;
  NameRules rules_;
  std::array<std::unique_ptr<PrinterTarget>, 3> printer_targets_;
  std::map<int, Channel> open_;
};

}  // namespace brambler
