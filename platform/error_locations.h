#pragma once

namespace brambler::locations {

// The numbers of the places that raise an error, as the error report shows
// them ("Disk full in line 4200"): each place has its own, by subsystem.

// The run.
inline constexpr int kDestinationIsAnInput = 1010;
inline constexpr int kOutOfMemory = 1020;

// The channel table: opening, renaming and reaching channels.
inline constexpr int kChannelOutOfRange = 1100;
inline constexpr int kOpenBadName = 1101;
inline constexpr int kOpenAlreadyOpen = 1102;
inline constexpr int kOpenKeyboardForOutput = 1103;
inline constexpr int kOpenSerialOptions = 1104;
inline constexpr int kOpenAbsentDevice = 1105;
inline constexpr int kOpenAbsentPrinterPort = 1106;
inline constexpr int kOpenDeviceForInput = 1107;
inline constexpr int kOpenCreate = 1108;
inline constexpr int kOpenInputFile = 1109;
inline constexpr int kRenameOldBad = 1110;
inline constexpr int kRenameOldFind = 1111;
inline constexpr int kRenameNewBad = 1112;
inline constexpr int kRenameNewExists = 1113;
inline constexpr int kRenameNewFind = 1114;
inline constexpr int kRenameAcrossDrives = 1115;
inline constexpr int kRename = 1116;
inline constexpr int kOutputNotOpen = 1120;
inline constexpr int kOutputOpenForInput = 1121;
inline constexpr int kReaderNotOpen = 1122;
inline constexpr int kReaderOpenForOutput = 1123;
inline constexpr int kOpenPrinterPort = 1124;
inline constexpr int kClosePrinterPort = 1125;

// Reading and scanning the program.
inline constexpr int kSourceReadFailed = 2010;
inline constexpr int kSourcePastEnd = 2011;
inline constexpr int kLineNumberOverflow = 2020;

// The store.
inline constexpr int kRefLineOverflow = 3000;

// The destinations.
inline constexpr int kPrinterRefusedByte = 4100;
inline constexpr int kPrinterRefusedLineFeed = 4101;
inline constexpr int kDiskRefusedRecords = 4200;
inline constexpr int kDiskRefusedLastRecords = 4201;
inline constexpr int kDiskRefusedClose = 4202;
inline constexpr int kDiskPrintAfterClose = 4203;

}  // namespace brambler::locations
