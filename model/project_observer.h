#pragma once

// What the project editor tells the windows after a change. Every window that shows a part of
// the project derives from this and overrides what it shows.
namespace atelion {

// What a committed page change touched; views redraw only what they show.
namespace page_change {
inline constexpr unsigned Organs = 1u << 0;     // organ columns or their pool texts
inline constexpr unsigned Attributes = 1u << 1; // name, number, size, keys ... (PageAttr)
inline constexpr unsigned Created = 1u << 2;
inline constexpr unsigned Removed = 1u << 3;
inline constexpr unsigned History = 1u << 4; // undo or redo replaced the whole record
inline constexpr unsigned Everything = Organs | Attributes;
} // namespace page_change

class ProjectObserver
{
public:
    virtual ~ProjectObserver() = default;
    virtual void pageChanged(int /*page*/, unsigned /*flags*/) {}
    virtual void settingsChanged() {}
    virtual void modifiedChanged(bool /*modified*/) {}
    // The whole store was replaced (New, Open): every view rebuilds from scratch.
    virtual void projectReloaded() {}
};

} // namespace atelion
