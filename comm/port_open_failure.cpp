/*
 * Builds the two-language open-failure box. It shows a direct device path once and "COM3
 * (/dev/ttyUSB0)" otherwise, and gives the driver's LastError its own line only when it is not
 * empty.
 */
#include "comm/port_open_failure.h"

#include "comm/serial_port.h"

namespace atelion {

Message portOpenFailureText(const TQorCommDriver &port)
{
    const std::string name = port.PortName();
    const std::string device = port.DeviceName();
    const std::string which = name == device ? name : name + " (" + device + ")";
    const std::string &why = port.LastError();
    const auto line = [&why](const char *br) { return why.empty() ? why : why + br; };
    return {"当前串口号 " + which + " 已经被占用，或其它错误 ！\r" + line("\r") +
                "请选择其它串口，或检查串口设置是否正确。",
            "The serial port " + which + " is in use, or another error occurred!\n" + line("\n") +
                "Choose another port, or check the port settings."};
}

} // namespace atelion
