/*
 * Makes the grid of copies by editing the clipboard's copied organ between pastes. CopiedOrgan
 * mirrors the copied record into a scratch PageStore page, changes its position or address there
 * through the column setters, and writes the record back. Each Paste1PcsOrgan call therefore
 * pastes the organ as it was last moved. makeMultipleCopies walks the grid line by line, moving,
 * stepping the address and pasting once per copy, and it leaves the clipboard record moved and
 * stepped.
 */
#include "organs/multiple_copy.h"

#include <cstring>
#include <memory>

namespace atelion {
namespace {

// The copied organ is changed on a scratch page of its own record, then written back.
constexpr int kScratchPage = 1;

class CopiedOrgan
{
public:
    // Loads before reading the width and height. x0 and y0 keep the start position for the return
    // made at the end of each line.
    CopiedOrgan(PageClipboard &clipboard, int a)
        : m_clipboard(clipboard), m_slot(a), m_scratch(std::make_unique<PageStore>())
    {
        load();
        m_x0 = x();
        m_y0 = y();
        m_w = m_scratch->get(kScratchPage, col::OrganWidth, a);
        m_h = m_scratch->get(kScratchPage, col::OrganHeight, a);
    }

    // Positions are kept modulo 65536 as the columns hold them; a negative intermediate is
    // brought back by the next step.
    void moveBy(int dx, int dy) { moveTo(x() + dx, y() + dy); }
    void moveTo(int newX, int newY)
    {
        load();
        m_scratch->set(kScratchPage, col::OrganLeft, m_slot, static_cast<std::uint16_t>(newX));
        m_scratch->set(kScratchPage, col::OrganTop, m_slot, static_cast<std::uint16_t>(newY));
        save();
    }
    // Every edit is load, change, save, so any shift that a paste in between gave the clipboard's
    // record is kept.
    void stepAddress(const AddressLimits &limits)
    {
        load();
        IncreaseAddress(*m_scratch, kScratchPage, m_slot, limits);
        save();
    }
    // Read afresh: each paste moves the copied organ too.
    int x() { return read(col::OrganLeft); }
    int y() { return read(col::OrganTop); }
    int x0() const { return m_x0; }
    int y0() const { return m_y0; }
    int width() const { return m_w; }
    int height() const { return m_h; }

private:
    int read(Column<std::uint16_t> c)
    {
        load();
        return m_scratch->get(kScratchPage, c, m_slot);
    }
    void load()
    {
        const auto copied = m_clipboard.copiedRecord();
        std::memcpy(m_scratch->record(kScratchPage).data(), copied.data(), copied.size());
    }
    void save()
    {
        const auto scratch = m_scratch->record(kScratchPage);
        std::memcpy(m_clipboard.copiedRecord().data(), scratch.data(), scratch.size());
    }

    PageClipboard &m_clipboard;
    int m_slot;
    std::unique_ptr<PageStore> m_scratch;
    int m_x0 = 0, m_y0 = 0, m_w = 0, m_h = 0;
};

} // namespace

MultipleCopyResult makeMultipleCopies(PageStore &store, int page, PageClipboard &clipboard, int a,
                                      Size display, const MultipleCopySettings &s,
                                      const AddressLimits &limits,
                                      const std::function<void(int made)> &made)
{
    MultipleCopyResult result;
    // Type code 0 in the clipboard slot gives an empty result, and no paste is made.
    if (clipboard.organType(a) == 0) {
        return result;
    }
    CopiedOrgan organ(clipboard, a);
    const int w = organ.width(), h = organ.height();
    // Rows of `across` copies (or columns of `down`); the first line holds one fewer, the
    // original being its first member.
    const int lines = s.acrossFirst ? s.down : s.across;
    const int perLine = s.acrossFirst ? s.across : s.down;
    for (int line = 0; line < lines; ++line) {
        // Example: 3 across, 2 down, rows first gives 2 copies in row 0 and 3 in row 1, five in
        // all.
        const int copies = line == 0 ? perLine - 1 : perLine;
        for (int i = 0; i < copies; ++i) {
            if (s.acrossFirst) {
                // The paste step is taken off beforehand because the paste moves the copied organ
                // by that step as well. Each copy then lands one width plus gap beyond the one
                // before.
                organ.moveBy(w + s.gapX - kPasteStepX, -kPasteStepY);
            } else {
                organ.moveBy(-kPasteStepX, h + s.gapY - kPasteStepY);
            }
            if (s.increaseAddress) {
                organ.stepAddress(limits);
            }
            // After a failed paste the moves and address steps go on, but no further paste is
            // tried.
            if (result.noFreeSlot) {
                continue;
            }
            const std::optional<int> slot = Paste1PcsOrgan(store, page, clipboard, a, display);
            if (!slot) {
                result.noFreeSlot = true;
                continue;
            }
            result.newSlots.push_back(*slot);
            if (made) {
                made(i + 1);
            }
        }
        if (s.acrossFirst) {
            // The next line's first move plus its paste then lands the copy on x0. With x0 100,
            // width 60 and gap 5, the organ goes to 35 here, and the next copy goes to 100.
            organ.moveTo(organ.x0() - w - s.gapX, organ.y() + h + s.gapY);
        } else {
            organ.moveTo(organ.x() + w + s.gapX, organ.y0() - h - s.gapY);
        }
    }
    return result;
}

} // namespace atelion
