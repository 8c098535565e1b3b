// Whole page stores of random organs, compiled and reduced to a fingerprint that was taken with
// the organ-by-organ compiler before it was rewritten for speed: any change of a single output
// byte (or of the lamp defaults written back into the store) changes the fingerprint.
#include "compiler/device_image.h"
#include "compiler/image_writer.h"
#include "compiler/page_block.h"
#include "model/settings_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace atelion {
namespace {

// FNV-1a, 64 bit.
struct Fingerprint
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    void add(std::span<const std::uint8_t> bytes)
    {
        for (const std::uint8_t b : bytes) {
            h = (h ^ b) * 0x100000001b3ull;
        }
    }
};

// Every code a byte can hold is drawn now and then; the codes that mean something more often.
constexpr int kCommonCodes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 20, 25,
                                26, 27, 34, 12, 17, 19, 21, 22, 23, 24, 31, 33};

class RandomStore
{
public:
    explicit RandomStore(std::uint32_t seed) : m_rng(seed) {}

    std::uint32_t next() { return m_rng(); }
    std::uint32_t below(std::uint32_t n) { return m_rng() % n; }

    // A string entry of random length: ASCII, double-byte GBK characters, hexadecimal tails,
    // and now and then a length byte above the capacity.
    void text(PageStore &s, int page, TextColumn c, int index)
    {
        std::uint8_t *p =
            s.record(page).data() + c.offset + c.width() * static_cast<std::size_t>(index);
        const std::uint32_t kind = below(10);
        if (kind == 0) {
            p[0] = 0;
            return;
        }
        if (kind == 1) {
            p[0] = static_cast<std::uint8_t>(c.capacity + 1 + below(200)); // read as the capacity
            for (std::size_t i = 1; i <= c.capacity; ++i) {
                p[i] = static_cast<std::uint8_t>('a' + below(26));
            }
            return;
        }
        std::string t;
        const std::uint32_t length = below(static_cast<std::uint32_t>(c.capacity) + 1);
        while (t.size() < length) {
            switch (below(4)) {
            case 0:
                t += static_cast<char>(0x81 + below(0x7E));
                t += static_cast<char>(0x40 + below(0xBF));
                break;
            case 1:
                t += "0123456789ABCDEFabcdefG"[below(23)];
                break;
            default:
                t += static_cast<char>(0x20 + below(0x5F));
                break;
            }
        }
        if (below(3) == 0 && t.size() >= 4) {
            for (std::size_t i = t.size() - 4; i < t.size(); ++i) {
                t[i] = "0123456789ABCDEF"[below(16)];
            }
        }
        t.resize(std::min(t.size(), c.capacity));
        p[0] = static_cast<std::uint8_t>(t.size());
        std::copy(t.begin(), t.end(), p + 1);
    }

    template <typename T> void number(PageStore &s, int page, Column<T> c, int slot)
    {
        std::uint32_t v = next();
        switch (below(4)) {
        case 0:
            v %= 8;
            break; // small values: options, flags, layouts
        case 1:
            v %= 300;
            break; // positions around the canvas margin
        default:
            break;
        }
        s.set(page, c, slot, static_cast<T>(v));
    }

    void page(PageStore &s, int page)
    {
        const auto r = s.record(page);
        std::fill(r.begin(), r.end(), std::uint8_t{0});
        s.InitPage(page, "Page" + std::to_string(page));
        s.setText(page, col::PageAttr, attr::Background, std::to_string(below(0x1000000)));
        s.setText(page, col::PageAttr, attr::AddressOffset,
                  below(5) == 0 ? "x" : std::to_string(below(60001)));
        for (int k = 0; k < attr::KeyJumpCount; ++k) {
            s.setText(page, col::PageAttr, attr::FirstKeyJump + k,
                      below(6) == 0 ? "?" : std::to_string(below(256)));
        }
        for (int e = 0; e < kPoolEntryCount; ++e) {
            if (below(3) != 0) {
                text(s, page, col::OrganTextPool, e);
            }
        }
        const int organs = static_cast<int>(below(kSlotCount + 1));
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const std::uint32_t pick = below(40);
            int type = 0;
            if (slot < organs) {
                type = pick < std::size(kCommonCodes)
                           ? kCommonCodes[pick]
                           : (pick < 36 ? static_cast<int>(below(256)) : 0);
            }
            s.set(page, col::OrganType, slot, static_cast<std::uint8_t>(type));
            number(s, page, col::OrganLeft, slot);
            number(s, page, col::OrganTop, slot);
            number(s, page, col::OrganLocked, slot);
            number(s, page, col::OrganWidth, slot);
            number(s, page, col::OrganHeight, slot);
            number(s, page, col::OrganBackCol, slot);
            number(s, page, col::OrganFrontCol, slot);
            number(s, page, col::OrganAddress, slot);
            number(s, page, col::OrganOperand, slot);
            number(s, page, col::OrganOptionA, slot);
            number(s, page, col::OrganOptionB, slot);
            number(s, page, col::OrganOptionC, slot);
            number(s, page, col::OrganOptionD, slot);
            number(s, page, col::OrganValueA, slot);
            number(s, page, col::OrganValueB, slot);
            number(s, page, col::OrganParamA, slot);
            number(s, page, col::OrganFormat, slot);
            number(s, page, col::OrganFlags, slot);
            number(s, page, col::OrganParamB, slot);
            text(s, page, col::OrganText1, slot);
            text(s, page, col::OrganText2, slot);
            text(s, page, col::OrganShortText1, slot);
            text(s, page, col::OrganShortText2, slot);
        }
    }

private:
    std::mt19937 m_rng;
};

struct FingerprintCase
{
    std::uint32_t seed;
    int protocol;
    std::uint64_t expected;
};

// Each case: 20 pages of random organs under one Link 1 protocol (the bit address rules and
// the page register offset depend on it). A page whose block cannot be compiled (more than 255
// records of one type) adds its error text instead.
TEST(ImageFingerprint, randomPagesCompileToTheRecordedBytes)
{
    const FingerprintCase cases[] = {
        {1, 0, 0x15b650064b91e1a7},  {2, 1, 0x66231ac49972624e}, {3, 2, 0x5daa49030f5cf931},
        {4, 4, 0xbce696be0e07fa95},  {5, 6, 0x222322fbe262a021}, {6, 7, 0x6478c6973dec19af},
        {7, 10, 0x1eebe218f4ce0e50}, {8, 3, 0x361500d3119392e6},
    };
    for (const FingerprintCase &c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        auto store = std::make_unique<PageStore>();
        applyNewProjectSettings(*store, "1234");
        set(*store, settings::Link1Protocol, static_cast<std::uint16_t>(c.protocol));
        RandomStore random(c.seed);
        constexpr int kPages = 20;
        for (int p = 1; p <= kPages; ++p) {
            random.page(*store, p);
        }
        Fingerprint f;
        for (int p = 1; p <= kPages; ++p) {
            ImageWriter out;
            try {
                writePageBlock(out, *store, p);
                f.add(out.data());
            } catch (const CompileError &e) {
                const std::string what = e.message.en;
                f.add({reinterpret_cast<const std::uint8_t *>(what.data()), what.size()});
            }
            f.add(store->record(p)); // lamp defaults written back
        }
        EXPECT_EQ(f.h, c.expected) << std::hex << "0x" << f.h;
    }
}

} // namespace
} // namespace atelion
