#pragma once

#include "comm/line_settings.h"

#include <array>
#include <cstdint>

// The fixed numbers of the panel download and the bootloader upgrade.
namespace atelion {

// ---- Download to the panel (Modbus RTU over the register window 3900..4933) ----
inline constexpr std::uint8_t kPanelSlave = 0xFF;
inline constexpr std::uint16_t kStatusRegister = 3900; // 3900..3909
inline constexpr std::uint16_t kStatusRegisterCount = 10;
inline constexpr std::uint16_t kDataRegister = 3910; // 3910..4933
inline constexpr std::uint16_t kDataRegisterCount = 1024;
inline constexpr std::uint16_t kMirrorFirst = kStatusRegister;
inline constexpr std::uint16_t kMirrorSize = kStatusRegisterCount + kDataRegisterCount;
inline constexpr std::size_t kDownloadBlockSize = 2 * kDataRegisterCount; // 2048 file bytes
// The largest image the panel holds, the compiler's limit too (150 KB).
inline constexpr std::size_t kMaxDownloadImageSize = 153600;
inline constexpr std::uint16_t kDataWriteQuantity = 100; // 10 writes of 100 ...
inline constexpr std::uint16_t kDataTailQuantity = 24;   // ... and one of 24
static_assert(10 * kDataWriteQuantity + kDataTailQuantity == kDataRegisterCount);

inline constexpr std::uint16_t kStatusMark0 = 0x5555;
inline constexpr std::uint16_t kStatusMark1 = 0x8765;
inline constexpr std::uint16_t kSyncMark2 = 0xE916;
inline constexpr std::uint16_t kBlockMark2 = 0xAAAA;
inline constexpr std::uint16_t kFirstBlockNumber = 51;
inline constexpr std::uint16_t kLastBlockMark = 8888;
inline constexpr std::uint16_t kAckPending = 0xFFFF;
inline constexpr std::uint16_t kAckReadQuantity = 3;
// Status block registers by offset from 3900.
enum StatusOffset { stMark0 = 0, stMark1 = 1, stMark2 = 2, stBlock = 3, stLast = 5, stPercent = 9 };

inline constexpr std::size_t kProbeLength = 15;
inline constexpr std::uint8_t kProbeByte = 0x3F; // "?"
inline constexpr std::array<std::uint8_t, 6> kSearchReply = {0x79, 0x16, 0x55, 0x7A, 0x0E, 0x7E};

inline constexpr int kSearchAttempts = 32;
inline constexpr int kSearchWaits = 20;    // 1 ms each
inline constexpr int kSearchLateWait = 18; // a reply seen at this wait comes too late
inline constexpr int kWriteTries = 6;
inline constexpr int kWriteReplyWaits = 30; // 2 ms each
inline constexpr int kWriteRetryPauseMs = 200;
inline constexpr int kAckTries = 5;
inline constexpr int kAckPauseMs = 100;
inline constexpr int kAckReplyWaits = 50; // 10 ms each
inline constexpr int kSyncSettleMs = 10;
inline constexpr int kAfterSyncMs = 5;
inline constexpr int kBetweenBlocksMs = 5;
inline constexpr int kAfterDownloadMs = 1600;
inline constexpr int kTransferLineEntry = 1;

// Line settings tried by the search: entry 0 for the first attempt, entry k after failed attempt
// k; entry 1 carries the transfer.
struct LineEntry
{
    TComPortBaudRate speed;
    TComPortDataBits dataBits;
};
inline constexpr std::array<LineEntry, kSearchAttempts> kDownloadLineTable = {{
    {br57600, db8BITS}, {br115200, db8BITS}, {br9600, db8BITS},  {br115200, db8BITS},
    {br19200, db8BITS}, {br115200, db7BITS}, {br38400, db8BITS}, {br115200, db7BITS},
    {br57600, db7BITS}, {br115200, db8BITS}, {br9600, db7BITS},  {br19200, db7BITS},
    {br38400, db7BITS}, {br57600, db7BITS},  {br57600, db8BITS}, {br115200, db7BITS},
    {br57600, db8BITS}, {br115200, db8BITS}, {br9600, db8BITS},  {br115200, db8BITS},
    {br19200, db8BITS}, {br115200, db7BITS}, {br9600, db7BITS},  {br115200, db7BITS},
    {br57600, db7BITS}, {br115200, db8BITS}, {br9600, db7BITS},  {br19200, db7BITS},
    {br38400, db7BITS}, {br9600, db8BITS},   {br57600, db8BITS}, {br115200, db7BITS},
}};
// Every entry uses even parity and one stop bit.
inline constexpr TComPortParity kDownloadParity = ptEVEN;
inline constexpr TComPortStopBits kDownloadStopBits = sb1BITS;

// ---- Firmware upgrade through the STM32 USART bootloader (AN3155) ----
inline constexpr std::uint8_t kBootAck = 0x79;
inline constexpr std::uint8_t kBootInit = 0x7F;
inline constexpr std::uint32_t kFlashBase = 0x08000000;
inline constexpr std::uint32_t kFlashSizeAddress = 0x1FFFF7E0;
inline constexpr std::size_t kFlashPageSize = 1024;
inline constexpr std::size_t kFirmwareBlockSize = 256;
inline constexpr std::size_t kMaxErasePageCount = 254; // 255 would read as a mass erase
// Anything longer than the pages one erase can clear is not a firmware image for this panel.
inline constexpr std::size_t kMaxFirmwareFileSize = (kMaxErasePageCount + 1) * kFlashPageSize;
inline constexpr int kReplyTickMs = 3;
inline constexpr int kIdleTickMs = 1000;
inline constexpr int kIdleLimit = 6;
inline constexpr int kIdleStartCount = 2;
inline constexpr int kFirmwareAttempts = 3;
inline constexpr int kResetPulseMs = 500;
inline constexpr int kFinishPulseMs = 50;
inline constexpr std::size_t kNewFirmwareSize = 101844;
inline constexpr std::size_t kOldFirmwareSize = 101900;

} // namespace atelion
