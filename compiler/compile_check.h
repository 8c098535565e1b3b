#pragma once

#include "model/message.h"
#include "model/page_store.h"
#include "params/device_lists.h"

#include <string>
#include <vector>

// The compile check: before every compile, the PLC addresses of all organs must fit the device
// ranges of the chosen protocols, and the key and LED registers the protocol's register range.
namespace atelion {

enum class CheckError {
    Channel,
    Kind,
    Register,
    Bit,
    Upper,
    Lower,
    KeyRegister,
    Full,
    Zero,
    Horizontal,
    Vertical,
    Visibility,
    // The organ's packed word cannot carry its operand (see compiler/packed_operand.h).
    PackedDevice,
    PackedBitAddress,
    PackedPassword,
};

Message checkErrorText(CheckError error);

// One row of the error list: one organ in error.
struct CheckRow
{
    int page = 0;
    std::string caption; // UTF-8: page number text + ":" + page name
    Message typeName;
    int slot = 0;
    CheckError error = CheckError::Register;
    std::string operand; // UTF-8 device and address when the error is about them ("Y20")

    // The error text, after the operand it is about.
    Message text() const;
};

struct CheckResult
{
    std::vector<CheckRow> rows;
    // Set when key/LED registers were lowered to the protocol's maximum (the project changed).
    bool registersClamped = false;

    bool ok() const { return rows.empty(); }
    Message clampMessage() const;
    Message label() const;   // "The compiler error messages: n Item"
    Message summary() const; // "Find a total of n Mistake; ..."
};

// StartCheck: lowers OrganAddress[10..17] of the settings to the register maximum, then checks
// every organ of every existing page against the device lists of its link.
CheckResult StartCheck(PageStore &store, const DeviceLists &lists);

} // namespace atelion
