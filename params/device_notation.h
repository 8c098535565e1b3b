#pragma once

#include "model/message.h"

#include <optional>
#include <string>
#include <string_view>

// How a PLC device numbers its addresses (the protocol database's "Numbering" of each device)
// and how such an address is held, written and read.
//
// The store keeps an address as the panel reads it: a decimal or hexadecimal device holds the
// address itself, an octal device holds its octal digits read as a decimal number (X17 is kept
// as 17). The database gives every highest address as its value (X377 octal is 255).
namespace atelion {

enum class AddressNotation { Decimal, Octal, Hexadecimal };

// The notation of one database row: "oct" and "hex" say so; a table without the column names a
// hexadecimal device by its bit count -1 only.
AddressNotation notationFromDb(std::string_view numbering, long bitCount);

// The n-th address of a device (its running number) for a stored address; nothing when an
// octal device's stored address holds a digit 8 or 9.
std::optional<long> addressIndex(long stored, AddressNotation notation);
// The stored address of the n-th address of a device.
long storedAddress(long index, AddressNotation notation);
// The stored address that follows `stored` (octal: 7 -> 10, 777 -> 1000).
long nextStoredAddress(long stored, AddressNotation notation);
// Whether a stored address is one the device can have (octal: no digit 8 or 9).
bool isValidStored(long stored, AddressNotation notation);

// The address as the engineer writes it: decimal, octal digits, or upper-case hexadecimal with
// at least three digits.
std::string formatAddress(long stored, AddressNotation notation);
// "0 ~ " and the highest stored address in the notation ("0 ~ 377" for an octal device).
std::string addressRange(long maxStored, AddressNotation notation);

// Whether a typed character is a digit of the notation.
bool isDigitOf(char c, AddressNotation notation);
// A typed address read in the notation, as stored; nothing when the text is empty or holds a
// character that is not a digit of the notation. Not limited to a device's maximum.
std::optional<long> parseAddress(std::string_view text, AddressNotation notation);

// The message refusing a typed address: the field (UTF-8, as its label reads), what was typed,
// the notation and the range in that notation.
Message addressRefusal(std::string_view field, std::string_view typed, long maxStored,
                       AddressNotation notation);

} // namespace atelion
