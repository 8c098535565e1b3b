/*
 * Keeps six page snapshots for undo and redo. EditFileBackup rotates a new record in as U0. Undo
 * and redo move the shown position p between 0 and c and return the bytes stored there. The
 * restored flag makes the next snapshot continue from the state shown.
 */
#include "model/undo_ring.h"

#include <algorithm>

namespace atelion {

void UndoRing::EditFileBackup(int page, std::span<const std::uint8_t> record)
{
    if (m_page != page) {
        m_page = page;
        m_restored = false;
        // For a new page, c starts at -1 because the rotation below moves this copy to U1 and
        // raises c to 0, which leaves nothing to undo.
        m_states[0].assign(record.begin(), record.end());
        m_p = 0;
        m_c = -1;
    }
    if (m_restored) {
        m_restored = false;
        // Example: after two undos p is 2, so U2 becomes U0 and c becomes 0; the rotation then
        // moves it to U1 and c becomes 1.
        m_states[0] = m_states[static_cast<std::size_t>(m_p)];
        m_p = 0;
        m_c = 0;
    }
    // Shift the buffers instead of copying them: the oldest becomes the new U0.
    std::rotate(m_states.rbegin(), m_states.rbegin() + 1, m_states.rend());
    m_states[0].assign(record.begin(), record.end());
    m_c = std::min(m_c + 1, kStates - 1);
}

std::optional<std::span<const std::uint8_t>> UndoRing::undo()
{
    if (!canUndo()) {
        return std::nullopt;
    }
    ++m_p;
    m_restored = true;
    return std::span<const std::uint8_t>(m_states[static_cast<std::size_t>(m_p)]);
}

std::optional<std::span<const std::uint8_t>> UndoRing::redo()
{
    if (!canRedo()) {
        return std::nullopt;
    }
    --m_p;
    m_restored = true;
    return std::span<const std::uint8_t>(m_states[static_cast<std::size_t>(m_p)]);
}

void UndoRing::clear()
{
    *this = UndoRing();
}

} // namespace atelion
