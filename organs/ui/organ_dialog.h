#pragma once

#include "model/page_store.h"
#include "params/device_lists.h"

#include "ui/edit_dialog.h"

#include <functional>
#include <QStringList>

// What every organ property dialog shares: it loads one slot of one page when shown, checks
// on OK (validate) and writes the slot back (store). The dispatcher opens the store scope.
namespace atelion {

class PictureLibrary;

// The picture library as the picture organ dialog reaches it: the project's library (null when
// none is attached) and its window as the chooser, which takes the chosen number and returns
// the number chosen when it closes.
struct PictureAccess
{
    std::function<const PictureLibrary *()> library;
    std::function<long long(long long chosen)> choose;
};

// What a dialog takes from the rest of the program when it is shown.
struct OrganDialogContext
{
    const PageStore *store = nullptr;   // the organ and the settings (protocols, panel model)
    const DeviceLists *lists = nullptr; // the current protocol's devices of both links
    Size canvas;                        // DisplayWidth, DisplayHeight of the page editor
    const PictureAccess *pictures = nullptr;
    const QStringList *jumpList = nullptr; // the main window's page targets (function key)
};

class OrganDialog : public EditDialog
{
    Q_OBJECT
public:
    using EditDialog::EditDialog;

    // Loads every control from the slot and sets the limits of the canvas and the protocol.
    virtual void load(const OrganDialogContext &context, int page, int slot) = 0;
    virtual void store(PageStore &store, int page, int slot) const = 0;
};

// Centred horizontally on the screen and 100 pixels above the vertical centre.
void placeAboveCentre(QWidget *dialog);

} // namespace atelion
