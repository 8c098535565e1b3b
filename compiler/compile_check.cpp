#include "compiler/compile_check.h"

#include "model/settings_record.h"
#include "organs/organ_catalogue.h"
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
// Bit 2 of a register organ's OrganFlags: lower limit held in a register.
constexpr std::uint16_t kIndirectLowerFlag = 0x4;

struct Limits
{
    LinkLimits link1;
    LinkLimits link2;
    bool link2Usable = false;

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

private:
    template <typename T>
    long v(Column<T> c) const { return static_cast<long>(m_store.get(m_page, c, m_slot)); }
    void rule(bool failed, CheckError error)
    {
        if (failed) {
            m_error = error;
        }
    }
    // Channel and kind of the organ's operand; false when the kind is wrong, which stops the
    // other rules.
    bool selectOperand(const OrganTypeRow &row);
    void registerOrgan();
    void bitOrgan();
    void barOrgan();
    void textListOrgan();
    void shapeOrgan();

    const PageStore &m_store;
    int m_page;
    int m_slot;
    const Limits &m_limits;
    std::optional<CheckError> m_error;
    long m_max = 0;      // W or B of the selected kind
    long m_bitCount = 0; // Bb of the selected bit kind
};

bool OrganCheck::selectOperand(const OrganTypeRow &row)
{
    const OperandRef operand =
        operandOf(row.operandField, static_cast<std::uint8_t>(v(col::OrganOperand)),
                  static_cast<std::uint16_t>(v(col::OrganFlags)));
    rule(operand.link == 2 && !m_limits.link2Usable, CheckError::Channel);
    const LinkLimits &l = m_limits.of(operand.link);
    const auto device = static_cast<std::size_t>(operand.device);
    if (row.operand == OperandKind::Bit) {
        if (device >= l.bitMax.size()) {
            m_error = CheckError::Kind;
            return false;
        }
        m_max = l.bitMax[device];
        m_bitCount = l.bitCount[device];
        return true;
    }
    if (device >= l.wordMax.size()) {
        m_error = CheckError::Kind;
        return false;
    }
    m_max = l.wordMax[device];
    return true;
}

// Bit 7 of a register organ's operand is its number format, not a link: it always uses Link 1
// (its row's operand field says so).
void OrganCheck::registerOrgan()
{
    rule(v(col::OrganAddress) > m_max, CheckError::Register);
    rule(v(col::OrganOptionC) == 1 && v(col::OrganValueA) > m_max, CheckError::Upper);
    rule((v(col::OrganFlags) & kIndirectLowerFlag) != 0 && v(col::OrganValueB) > m_max,
         CheckError::Lower);
    rule(v(col::OrganParamB) > std::min(m_max, kPackedKeyRegisterMax), CheckError::KeyRegister);
}

void OrganCheck::bitOrgan()
{
    rule(v(col::OrganAddress) > m_max, CheckError::Register);
    // A hexadecimal device (bit count -1) stores bit number 15; only word.bit devices check it.
    const auto op = static_cast<std::uint8_t>(v(col::OrganOperand));
    rule(m_bitCount > 0 && OrganOperand::low(op) > m_bitCount, CheckError::Bit);
}

void OrganCheck::barOrgan()
{
    rule(v(col::OrganAddress) > m_max, CheckError::Register);
    rule(v(col::OrganOptionA) != 0 && v(col::OrganParamA) > m_max, CheckError::Full);
    rule(v(col::OrganOptionC) != 0 && v(col::OrganFlags) > m_max, CheckError::Zero);
}

void OrganCheck::textListOrgan()
{
    rule(v(col::OrganAddress) > m_max, CheckError::Register);
    rule(v(col::OrganParamB) > m_max, CheckError::KeyRegister);
}

void OrganCheck::shapeOrgan()
{
    rule(v(col::OrganOptionA) != 0 && v(col::OrganValueA) > m_max, CheckError::Horizontal);
    rule(v(col::OrganOptionB) != 0 && v(col::OrganValueB) > m_max, CheckError::Vertical);
    rule(v(col::OrganOptionC) != 0 && v(col::OrganAddress) > m_max, CheckError::Visibility);
}

std::optional<CheckError> OrganCheck::run(const OrganTypeRow &row)
{
    if (row.check == CheckGroup::None || !selectOperand(row)) {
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
    return m_error;
}

bool clampKeyLedRegisters(PageStore &store, long registerMax)
{
    bool changed = false;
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
    return gbkToUtf8(store.pageAttr(page, attr::Number)) + ":"
           + gbkToUtf8(store.pageAttr(page, attr::Name));
}

} // namespace

Message checkErrorText(CheckError error)
{
    static const std::array<Message, 12> kTexts{{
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
    }};
    return kTexts[static_cast<std::size_t>(error)];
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
    result.registersClamped = clampKeyLedRegisters(store, registerLimits(lists, store).registerMax);

    const Limits limits{linkLimits(lists.link1), linkLimits(lists.link2),
                        get(store, settings::Link2ForOrgans) != 0};
    for (int page = 1; page <= kMaxPage; ++page) {
        if (!store.IsPageUsed(page)) {
            continue;
        }
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const int type = store.organType(page, slot);
            const OrganTypeRow &row = organRow(type);
            if (row.check == CheckGroup::None) {
                continue;
            }
            if (const auto error = OrganCheck(store, page, slot, limits).run(row)) {
                result.rows.push_back(
                    {page, captionOf(store, page), organTypeNames(type), slot, *error});
            }
        }
    }
    return result;
}

} // namespace atelion
