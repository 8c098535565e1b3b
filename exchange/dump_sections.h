#pragma once

#include "exchange/project_dump.h"
#include "organs/organ_operand.h"

// The parts of a project dump, one builder per kind of section.
namespace atelion::dump {

// The order of page and organ sections, after settings, alarms, macro and pictures.
inline constexpr int kPageBlock = 4;

// Appends "name = value".
void add(DumpSection &section, std::string name, std::string value);

DumpSection settingsSection(const PageStore &store);
DumpSection alarmSection(const PageStore &store);
// The devices organs may use, per link (index 0 Link 1), read from the lists once per dump.
struct OperandDevices
{
    std::vector<OperandDevice> word[2];
    std::vector<OperandDevice> bit[2];
};
OperandDevices operandDevices(const DeviceLists *lists);

DumpSection organSection(const PageStore &store, int page, int slot, const OperandDevices &devices);

} // namespace atelion::dump
