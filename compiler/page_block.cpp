#include "compiler/page_block.h"

#include "compiler/device_image.h"
#include "compiler/organ_encoders.h"
#include "model/settings_record.h"

namespace atelion {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kRegisterOffsetProtocols[] = {1, 2, 4};

bool usesRegisterOffset(int protocol)
{
    for (const int p : kRegisterOffsetProtocols) {
        if (p == protocol) {
            return true;
        }
    }
    return false;
}

std::uint32_t pageNumber(const PageStore &store, int page)
{
    const std::string_view text = store.pageAttr(page, attr::Number);
    const auto n = parseDecimal(text);
    if (!n) {
        const std::string r = std::to_string(page);
        const std::string t(text);
        throw CompileError({"画面记录 " + r + " 的画面号 \"" + t + "\" 不是数字 ！",
                            "The page number \"" + t + "\" of page record " + r + " is not a number!"});
    }
    return static_cast<std::uint32_t>(*n);
}

// A text that is not a number (only a damaged file brings one) jumps to the current page.
std::uint32_t numberOr(const PageStore &store, int page, int index, std::uint32_t fallback)
{
    const auto n = parseDecimal(store.pageAttr(page, index));
    return n ? static_cast<std::uint32_t>(*n) : fallback;
}

void writeBlockHeader(ImageWriter &out, const PageStore &store, int page, int protocol)
{
    const std::size_t start = out.position();
    out.bytes(image::PageMark);
    out.u8(pageNumber(store, page));
    out.padTo(start + image::BlockBackground);
    out.u16(Rgb565(numberOr(store, page, attr::Background, kWhite)));
    for (int k = 0; k < attr::KeyJumpCount; ++k) {
        out.u8(numberOr(store, page, attr::FirstKeyJump + k, 0));
    }
    if (usesRegisterOffset(protocol)) {
        out.patchU16(start + image::BlockOrgans - 2, numberOr(store, page, attr::AddressOffset, 0));
    }
}

} // namespace

void writePageBlock(ImageWriter &out, PageStore &store, int page)
{
    const int protocol = get(store, settings::Link1Protocol);
    const std::size_t start = out.position();
    writeBlockHeader(out, store, page, protocol);
    applyLampDefaults(store, page);

    TypeCounts counts(static_cast<int>(pageNumber(store, page)));
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int type = store.organType(page, slot);
        if (type == 0) {
            continue;
        }
        OrganContext c{store, page, slot, protocol, out, counts, store.record(page).data()};
        encodeOrgan(c, type);
    }
    for (int t = 1; t <= image::CountedTypes; ++t) {
        out.patchU8(start + image::BlockCounts + static_cast<std::size_t>(t - 1),
                    static_cast<std::uint32_t>(counts.count(t)));
    }
}

} // namespace atelion
