/*
 * Checks the organs of every used page against the limits of their link before a compile.
 * StartCheck first lowers the key and LED setting registers to the register maximum. It then
 * builds one Limits shared by every check, and runs a fresh OrganCheck for each slot whose type
 * row has a check group or is a picture. OrganCheck::run picks the operand's link and device kind,
 * applies its group's range rules, then the packed-word rules. Every failed rule overwrites the
 * single stored error, so each organ yields at most one CheckRow.
 */
#include "compiler/compile_check.h"

#include "compiler/packed_operand.h"
#include "model/settings_record.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_operand.h"
#include "organs/value_ranges.h"
#include "params/register_limits.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <array>
#include <optional>

namespace atelion {
namespace {

// The key register of a register organ is packed into 13 bits of the image (x 0x80000); a
// larger number would spill into the format, device and password bits.
constexpr long kPackedKeyRegisterMax = 8191;
// OrganAddress[10..17] of the settings: key and LED registers, their neighbours, fast write.
constexpr int kFirstKeyLedSetting = 10;
constexpr int kLastKeyLedSetting = 17;

struct Limits
{
    LinkLimits link1;
    LinkLimits link2;
    // Set when the Link2ForOrgans setting is non-zero. Without it, an organ on link 2 fails with
    // Channel.
    bool link2Usable = false;
    int protocol = 0; // Link 1's, which decides how a bit address is packed
    const DeviceLists &lists;

    // Any link number other than 2 uses Link 1's limits.
    const LinkLimits &of(int link) const { return link == 2 ? link2 : link1; }
};

// The rules of one organ. Every failing rule overwrites the error, so the last one is reported.
class OrganCheck
{
public:
    OrganCheck(const PageStore &store, int page, int slot, const Limits &limits)
        : m_store(store), m_page(page), m_slot(slot), m_limits(limits)
    {
    }

    std::optional<CheckError> run(const OrganTypeRow &row);
    // The device and address the last error is about, in the device's notation; empty for the
    // errors that name no operand.
    std::string operandText() const;

private:
    template <typename T>
    long v(Column<T> c) const { return static_cast<long>(m_store.get(m_page, c, m_slot)); }
    // Rules run in a fixed order and a later failure replaces an earlier one. A register organ
    // failing both Register and KeyRegister reports KeyRegister.
    void rule(bool failed, CheckError error)
    {
        if (failed) {
            m_error = error;
        }
    }
    // A stored address beyond the selected kind's range or not a number of its notation.
    bool beyond(long stored) const
    {
        // Both tests apply: an address can be within m_max and still be rejected by isValidStored
        // for the kind's notation.
        return stored > m_max || !isValidStored(stored, m_notation);
    }
    // Channel and kind of the organ's operand; false when the kind is wrong, which stops the
    // other rules.
    bool selectOperand(const OrganTypeRow &row);
    void registerOrgan();
    void bitOrgan();
    void barOrgan();
    void textListOrgan();
    void shapeOrgan();
    void packedOperand(const OrganTypeRow &row);

    const PageStore &m_store;
    int m_page;
    int m_slot;
    const Limits &m_limits;
    std::optional<CheckError> m_error;
    long m_max = 0;      // W or B of the selected kind
    long m_bitCount = 0; // Bb of the selected bit kind
    AddressNotation m_notation = AddressNotation::Decimal;
    OperandRef m_operand;
};

bool OrganCheck::selectOperand(const OrganTypeRow &row)
{
    // The link and device index are decoded from the operand byte and the flags, as the row's
    // operandField directs.
    m_operand = operandOf(row.operandField, static_cast<std::uint8_t>(v(col::OrganOperand)),
                          static_cast<std::uint16_t>(v(col::OrganFlags)));
    // A channel error does not stop the check. Link 2's limits are still used below, and a later
    // failing rule may replace this error.
    rule(m_operand.link == 2 && !m_limits.link2Usable, CheckError::Channel);
    const LinkLimits &l = m_limits.of(m_operand.link);
    const auto device = static_cast<std::size_t>(m_operand.device);
    if (row.operand == OperandKind::Bit) {
        // A device index outside the link's list means there are no limits to check against.
        // Returning false makes run skip both the range rules and the packed rules, so Kind is
        // reported.
        if (device >= l.bitMax.size()) {
            m_error = CheckError::Kind;
            return false;
        }
        m_max = l.bitMax[device];
        m_bitCount = l.bitCount[device];
        m_notation = l.bitNotationOf(m_operand.device);
        return true;
    }
    if (device >= l.wordMax.size()) {
        m_error = CheckError::Kind;
        return false;
    }
    m_max = l.wordMax[device];
    m_notation = l.wordNotationOf(m_operand.device);
    return true;
}

// Bit 7 of a register organ's operand is its number format, not a link: it always uses Link 1
// (its row's operand field says so).
void OrganCheck::registerOrgan()
{
    rule(beyond(v(col::OrganAddress)), CheckError::Register);
    // The upper limit's stored address is range-checked only when OptionC is exactly 1.
    rule(v(col::OrganOptionC) == 1 && beyond(v(col::OrganValueA)), CheckError::Upper);
    rule((v(col::OrganFlags) & kRegisterLowerIndirectFlag) != 0 && beyond(v(col::OrganValueB)),
         CheckError::Lower);
    // The key register must pass the device range and also fit 13 bits. ParamB = 9000 fails even
    // where the device allows it, because 9000 > 8191.
    rule(beyond(v(col::OrganParamB)) || v(col::OrganParamB) > kPackedKeyRegisterMax,
         CheckError::KeyRegister);
}

void OrganCheck::bitOrgan()
{
    rule(beyond(v(col::OrganAddress)), CheckError::Register);
    // A hexadecimal device (bit count -1) stores bit number 15; only word.bit devices check it.
    const auto op = static_cast<std::uint8_t>(v(col::OrganOperand));
    // With a bit count of 15, a bit number of 16 fails and 15 passes. A count of 0 or -1 skips the
    // rule.
    rule(m_bitCount > 0 && OrganOperand::low(op) > m_bitCount, CheckError::Bit);
}

void OrganCheck::barOrgan()
{
    rule(beyond(v(col::OrganAddress)), CheckError::Register);
    rule(v(col::OrganOptionA) != 0 && beyond(v(col::OrganParamA)), CheckError::Full);
    // The Flags column is range-checked as an address here, and only when OptionC is non-zero.
    rule(v(col::OrganOptionC) != 0 && beyond(v(col::OrganFlags)), CheckError::Zero);
}

void OrganCheck::textListOrgan()
{
    rule(beyond(v(col::OrganAddress)), CheckError::Register);
    rule(beyond(v(col::OrganParamB)), CheckError::KeyRegister);
}

void OrganCheck::shapeOrgan()
{
    rule(v(col::OrganOptionA) != 0 && beyond(v(col::OrganValueA)), CheckError::Horizontal);
    rule(v(col::OrganOptionB) != 0 && beyond(v(col::OrganValueB)), CheckError::Vertical);
    rule(v(col::OrganOptionC) != 0 && beyond(v(col::OrganAddress)), CheckError::Visibility);
}

// After the range rules: what the image's packed word cannot carry. The picture has no range
// rules but packs its bit like the lamp.
void OrganCheck::packedOperand(const OrganTypeRow &row)
{
    // A row with no operand has nothing packed to check.
    if (row.operand == OperandKind::None) {
        return;
    }
    // Decoded again here because, for a picture, run returns before selectOperand is called.
    m_operand = operandOf(row.operandField, static_cast<std::uint8_t>(v(col::OrganOperand)),
                          static_cast<std::uint16_t>(v(col::OrganFlags)));
    const auto op = static_cast<std::uint8_t>(v(col::OrganOperand));
    const bool bitOrgan = row.code == organ::Lamp || row.code == organ::Picture
                          || row.code == organ::BitSwitch;
    // bitAddressFits depends on Link 1's protocol, whatever link the organ uses.
    rule(bitOrgan
             && !bitAddressFits(m_limits.protocol, static_cast<std::uint16_t>(v(col::OrganAddress)), op),
         CheckError::PackedBitAddress);
    rule(row.code == organ::Register
             && registerPasswordCollides(op, static_cast<std::uint16_t>(v(col::OrganFlags))),
         CheckError::PackedPassword);
    // carriedDeviceKinds gives the number of device kinds the organ's packed word can carry. Any
    // device index at or above that count fails.
    rule(m_operand.device >= carriedDeviceKinds(row.code), CheckError::PackedDevice);
}

std::string OrganCheck::operandText() const
{
    // Only the three packed-word errors name an operand. The range errors give an empty text, and
    // so does no error at all.
    if (m_error != CheckError::PackedDevice && m_error != CheckError::PackedBitAddress
        && m_error != CheckError::PackedPassword) {
        return {};
    }
    const bool bit = organRow(m_store.organType(m_page, m_slot)).operand == OperandKind::Bit;
    const auto devices =
        bit ? bitDevices(m_limits.lists, m_operand.link) : wordDevices(m_limits.lists, m_operand.link);
    const auto index = static_cast<std::size_t>(m_operand.device);
    // An index past the device list yields no text instead of reading out of range.
    if (index >= devices.size()) {
        return {};
    }
    const auto op = static_cast<std::uint8_t>(v(col::OrganOperand));
    // operandText builds the text in GBK, and it is converted so that the row holds UTF-8.
    return gbkToUtf8(atelion::operandText(devices[index], v(col::OrganAddress), OrganOperand::low(op)));
}

std::optional<CheckError> OrganCheck::run(const OrganTypeRow &row)
{
    // Rows without a check group return with no error, except a picture, which still gets the
    // packed-operand rules.
    if (row.check == CheckGroup::None) {
        if (row.code == organ::Picture) {
            packedOperand(row);
        }
        return m_error;
    }
    if (!selectOperand(row)) {
        return m_error;
    }
    switch (row.check) {
    case CheckGroup::None:
        break;
    case CheckGroup::Register:
        registerOrgan();
        break;
    case CheckGroup::Bit:
        bitOrgan();
        break;
    case CheckGroup::Bar:
        barOrgan();
        break;
    case CheckGroup::TextList:
        textListOrgan();
        break;
    case CheckGroup::Shape:
        shapeOrgan();
        break;
    }
    packedOperand(row);
    return m_error;
}

bool clampKeyLedRegisters(PageStore &store, long registerMax)
{
    bool changed = false;
    // The register maximum is first clamped to the 16-bit range: 70000 becomes 65535 and -5
    // becomes 0. Settings slots 10 to 17 above that bound are lowered to it.
    const auto bound = static_cast<std::uint16_t>(std::clamp(registerMax, 0L, 65535L));
    for (int i = kFirstKeyLedSetting; i <= kLastKeyLedSetting; ++i) {
        if (store.get(0, col::OrganAddress, i) > bound) {
            store.set(0, col::OrganAddress, i, bound);
            changed = true;
        }
    }
    return changed;
}

std::string captionOf(const PageStore &store, int page)
{
    // A number text "3" and a name "Start" give the caption "3:Start".
    return gbkToUtf8(store.pageAttr(page, attr::Number)) + ":"
           + gbkToUtf8(store.pageAttr(page, attr::Name));
}

} // namespace

Message checkErrorText(CheckError error)
{
    static const std::array<Message, 15> kTexts{{
        {"通道连接设置错误 ！", "Channel connection setup error!"},
        {"元件种类设置错误 ！", "Element type setting error!"},
        {"寄存器号设置错误 ！", "Register setting error!"},
        {"寄存器号.Bit错误 ！", "Register .Bit error!"},
        {"间接上限设置错误 ！", "Indirect superior limit setting error!"},
        {"间接下限设置错误 ！", "Indirect lower limit setting error!"},
        {"关键寄存器号错误 ！", "Key register number is wrong!"},
        {"满额度值间接错误 ！", "Full amount of indirect  value error!"},
        {"零额度值间接错误 ！", "Zero line of indirect  value error!"},
        {"水平移动寄存器错误 ！", "Level shift register error!"},
        {"垂直移动寄存器错误 ！", "Vertical shift register error!"},
        {"可见度控制寄存器错误 ！", "Visibility register error!"},
        {"面板的此类部件只能使用前 4 种元件 ！",
         "The panel's record of this organ carries only the first 4 device kinds!"},
        {"位地址超出面板记录的 16 位 ！", "The bit address does not fit the panel record's 16 bits!"},
        {"此元件种类不能与口令保护同用 ！",
         "This device kind cannot be combined with password protection!"},
    }};
    // Indexed by the enumerator's position, so the 15 entries must stay in the same order as the
    // 15 CheckError values.
    return kTexts[static_cast<std::size_t>(error)];
}

Message CheckRow::text() const
{
    const Message base = checkErrorText(error);
    if (operand.empty()) {
        return base;
    }
    // The operand is put before the text in both languages, for example "Y20: " followed by the
    // error.
    return {operand + ": " + base.zh, operand + ": " + base.en};
}

Message CheckResult::clampMessage() const
{
    return {"设定下键盘按键 & 指示灯 ID 错误 !", "Setting the keyboard keys & indicator ID error!"};
}

Message CheckResult::label() const
{
    const std::string n = std::to_string(rows.size());
    return {"编译错误信息: " + n + " 条", "The compiler error messages: " + n + " Item"};
}

Message CheckResult::summary() const
{
    const std::string n = std::to_string(rows.size());
    return {"总共找到 " + n + " 错误; 请参考编译错误信息栏修正错误。",
            "Find a total of " + n
                + " Mistake; please refer to compile error information column correction of errors."};
}

CheckResult StartCheck(PageStore &store, const DeviceLists &lists)
{
    CheckResult result;
    // The clamp runs before the checks and changes the store even when errors follow.
    // registersClamped lets the caller say so.
    result.registersClamped = clampKeyLedRegisters(store, registerLimits(lists, store).registerMax);

    const Limits limits{linkLimits(lists.link1), linkLimits(lists.link2),
                        get(store, settings::Link2ForOrgans) != 0,
                        get(store, settings::Link1Protocol), lists};
    // Page 0 holds the settings and is only read for them, so the organ pages run from 1.
    for (int page = 1; page <= kMaxPage; ++page) {
        if (!store.IsPageUsed(page)) {
            continue;
        }
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const int type = store.organType(page, slot);
            const OrganTypeRow &row = organRow(type);
            // Applies the same filter as OrganCheck::run, so a slot skipped here would yield no
            // error anyway.
            if (row.check == CheckGroup::None && type != organ::Picture) {
                continue;
            }
            // A fresh check for each slot, so no error or operand carries over from the previous
            // organ.
            OrganCheck check(store, page, slot, limits);
            if (const auto error = check.run(row)) {
                result.rows.push_back({page, captionOf(store, page), organTypeNames(type), slot,
                                       *error, check.operandText()});
            }
        }
    }
    return result;
}

} // namespace atelion
