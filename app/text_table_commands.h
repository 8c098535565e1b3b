#pragma once

// The text tables of the 工具 menu: every text of the project out to a UTF-8 CSV file for a
// translator, and back in through the project editor, so that undo, "modified" and the open
// page editors stay true.
namespace atelion {

class TMainFrm;
struct TextImport;

class TextTableCommands
{
public:
    explicit TextTableCommands(TMainFrm &frame);

    void exportTexts();
    void importTexts();

private:
    // One page scope per changed page and the settings scope for the alarms; the macro comments
    // go to the project's macro database. False when nothing could be written.
    bool apply(const TextImport &plan);

    TMainFrm &m_frame;
};

} // namespace atelion
