/*
 * Status texts of the download and the firmware upgrade, each a Message holding a Chinese text and
 * its English counterpart. Both sessions pass them to setLabel, which stores the latest as the
 * label returned in the session result and forwards it to the onLabel hook. The two plain strings
 * are titles for the error boxes returned with a port-open failure.
 */
#pragma once

#include "model/message.h"

// The status texts of the download and the firmware upgrade, as the window label shows them.
namespace atelion::labels {

// Download
inline const Message kReady{"就绪", "Ready"};
inline const Message kOpenFailed{"打开串口失败!", "Failed to open the serial port!"};
// The box itself names the port (port_open_failure.h); its title is the program's.
inline const char *const kOpenFailedBoxTitle = "Vexmor";
// The search adds a dot to both texts of a copy after each failed attempt, so the label lengthens
// as the line table is walked.
inline const Message kSearching{"搜索设备", "Searching for the panel"};
inline const Message kSearchFailed{"搜索失败！", "Search failed!"};
inline const Message kSyncStart{"同步开始！", "Synchronising!"};
inline const Message kSyncFailed{"同步失败！", "Synchronisation failed!"};
inline const Message kSyncDone{"同步成功！", "Synchronised!"};
inline const Message kTransferFailed{"下载异常！", "Download error!"};
inline const Message kDownloadCancelled{"下载已取消！", "Download cancelled!"};
inline const Message kEmptyImage{"下载文件为空！", "The image file is empty!"};
inline const Message kImageTooLarge{"下载文件过大！", "The image file is too large!"};

// Firmware upgrade
inline const Message kFirmwareReady{"就绪...", "Ready..."};
inline const Message kLookingForDevice{"正在查找设备。。。", "Looking for the device..."};
inline const Message kConnected{"已成功连接", "Connected"};
inline const Message kNoCommunication{"无法和设备通讯，请重新尝试",
                                      "Cannot communicate with the device, please try again"};
inline const Message kErasing{"正在擦除。。。", "Erasing..."};
inline const Message kUploadDone{"上载完成！", "Upload complete!"};
inline const Message kConnectFailed{"连机失败！请检查通信线。",
                                    "Connection failed! Check the cable."};
// Title the firmware session returns with the port-open failure text; the download returns
// kOpenFailedBoxTitle instead.
inline const char *const kPortErrorBoxTitle = "串口错误";
inline const Message kFirmwareEmpty{"固件文件为空！", "The firmware file is empty!"};
inline const Message kFirmwareTooLarge{"固件文件过大！", "The firmware image is too large!"};
inline const Message kFirmwareExceedsFlash{"固件大小超出设备闪存！",
                                           "The firmware does not fit the panel's flash!"};
inline const Message kFirmwareCancelled{"更新已取消！", "Upgrade cancelled!"};

} // namespace atelion::labels
