#pragma once

class QWidget;

// The page editor's way to a property dialog: it names the organ, the host picks the dialog of
// the organ's type. The dialog stores through the project editor (one undo step on OK) and
// changes nothing on Cancel.
namespace atelion {

class OrganDialogHost
{
public:
    virtual ~OrganDialogHost() = default;
    // Returns true when the dialog stored a change.
    virtual bool editOrgan(QWidget *parent, int page, int slot) = 0;
};

} // namespace atelion
