#pragma once

#include "compiler/device_image.h"
#include "model/page_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A download image read back into named values: what the panel will see, for the simulator, the
// command line and tests. Offsets are from the start of the image.
namespace atelion {

// A number of the image under its field name ("Link1Protocol", "format", "packed", ...).
struct DecodedValue
{
    std::string name;
    std::uint32_t value = 0;
    std::size_t offset = 0;
};

// A text field under its name ("text1", "text2", "shortText1"): GBK bytes as stored.
struct DecodedText
{
    std::string name;
    std::string gbk;
    std::size_t offset = 0;
};

// One state of a dynamic text: its value byte and its text (GBK).
struct DecodedState
{
    std::uint8_t value = 0;
    std::string gbk;
};

// One organ record of a page block.
struct DecodedOrgan
{
    int type = 0;           // the record's type code
    std::size_t offset = 0; // of its type byte
    std::size_t size = 0;   // bytes of the record
    // Panel geometry: the geometry block's words (X and Y are the panel's, the editor's less 5).
    // A line stores only its end points; its box comes back exactly for heights of 2 or more
    // (a height of 0 or 1 cannot be told from the points and reads as a height of 2 or 3).
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int slotId = 0; // slot index + 1, 0 for a record that carries none
    // The record's other fields in record order, named after the attribute they carry
    // ("format", "backColour", "frontColour", "address", "packed", "valueA", "valueB", "paramA",
    // "flags", "operand", "flagsLow", "valueBLow", "paramBLow", "device", "formatLow",
    // "dynamicFlags", "x1", "y1", "x2", "y2"). Colours are the RGB565 words.
    std::vector<DecodedValue> values;
    std::vector<DecodedText> texts;
    // Dynamic text only: its states in list one and list two, and the longest list-one text.
    std::vector<DecodedState> statesOne;
    std::vector<DecodedState> statesTwo;
    int longestStateText = 0;

    const DecodedValue *value(std::string_view name) const;
    const DecodedText *text(std::string_view name) const;
};

inline constexpr int kDecodedCountedTypes = image::CountedTypes;
inline constexpr int kDecodedKeyJumps = attr::KeyJumpCount;

struct DecodedPage
{
    std::size_t offset = 0;                                  // of the block's mark
    int number = 0;                                          // page number byte
    std::array<std::uint8_t, kDecodedCountedTypes> counts{}; // byte t-1: records of type t
    std::uint16_t background = 0;                            // RGB565
    std::array<std::uint8_t, kDecodedKeyJumps> keyJumps{};   // as stored
    // Protocols 1, 2 and 4 keep the page's register offset in the last two key-jump bytes.
    std::optional<std::uint16_t> registerOffset;
    std::vector<DecodedOrgan> organs; // in record order (slot order)
};

// One macro line: instruction code, kind byte and the three 16-bit operand values.
struct DecodedMacroLine
{
    std::uint8_t code = 0;
    std::uint8_t kind = 0;
    std::uint16_t a1 = 0;
    std::uint16_t a2 = 0;
    std::uint16_t a3 = 0;
};

struct DecodedPicture
{
    std::size_t offset = 0; // of its width word
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> rgb565; // rows top first, as stored
    std::vector<std::uint8_t> rgb;     // the same pixels as R, G, B bytes (each widened to 8 bits)
};

struct DecodedImage
{
    std::size_t size = 0;
    std::size_t pictureTableOffset = 0;
    std::size_t alarmTableOffset = 0;
    std::vector<DecodedValue> header; // offsets 4..117 in offset order
    std::vector<DecodedPage> pages;   // one per page block
    std::vector<std::string> alarms;  // GBK texts of the alarm table
    std::vector<DecodedMacroLine> macro;
    std::vector<DecodedPicture> pictures;

    // A header field by name, nullopt for an unknown name.
    std::optional<std::uint32_t> headerValue(std::string_view name) const;
};

// What went wrong and where: `offset` is the image offset of the damaged field.
struct DecodeError
{
    std::string message; // English, names the field and its offset
    std::size_t offset = 0;
};

struct DecodeResult
{
    std::optional<DecodedImage> image; // set on success
    DecodeError error;                 // when `image` is empty
    bool ok() const { return image.has_value(); }
};

} // namespace atelion
