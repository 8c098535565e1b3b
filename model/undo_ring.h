#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The undo history of the page being edited: six whole page records, U0 the newest. The
// position p counts back from U0 to the state shown, c is how many older states exist (at most
// five), and the restored flag says that an undo or redo was done since the last snapshot.
namespace atelion {

class UndoRing
{
public:
    static constexpr int kStates = 6;

    // EditFileBackup: records `record` as the newest state of `page`. A snapshot of another
    // page starts a new history; a snapshot after an undo or redo drops the states newer than
    // the one shown and continues from it.
    void EditFileBackup(int page, std::span<const std::uint8_t> record);

    bool canUndo() const { return m_p < m_c; }
    bool canRedo() const { return m_p > 0; }
    // The record to show after one step back or forward, or nothing when there is none.
    std::optional<std::span<const std::uint8_t>> undo();
    std::optional<std::span<const std::uint8_t>> redo();

    // The page the history belongs to, 0 for none.
    int page() const { return m_page; }
    // The state shown (U[p]), empty before the first snapshot.
    std::span<const std::uint8_t> shown() const { return m_states[static_cast<std::size_t>(m_p)]; }
    // Forgets everything (a new project, or the page is gone).
    void clear();

private:
    std::array<std::vector<std::uint8_t>, kStates> m_states;
    int m_page = 0;
    int m_p = 0;
    int m_c = -1;
    bool m_restored = false;
};

} // namespace atelion
