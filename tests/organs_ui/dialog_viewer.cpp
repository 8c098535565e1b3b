// Shows one organ dialog loaded with a placed organ, for looking at it on a display:
//   organ_dialog_viewer <type code> <zh|en> [seconds] [tab page] [Link 1 protocol] [device]
// prints the tab order and stays up for the given time (default 4 s).
#include "app/language_applier.h"
#include "model/project_editor.h"
#include "model/project_file.h"
#include "model/settings_record.h"
#include "organs/organ_placement.h"
#include "organs/ui/organ_dialog.h"
#include "organs/ui/organ_dialogs.h"
#include "params/device_lists.h"
#include "platform/data_dir.h"
#include "ui/application_setup.h"
#include "ui/ui_text.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <set>

using namespace atelion;

// Builds a one-page project in memory, places an organ of the given type code at (25, 35) and
// opens that organ's dialog loaded with it, so it can be looked at on screen. Optional arguments
// choose how long it stays up, which tab page shows, the Link 1 protocol and the organ's device.
// In English mode, only the language lines for this dialog's window are applied before loading.
// After 300 ms, the widgets reachable by Tab are printed in focus-chain order.
int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <type code> <zh|en> [seconds]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    setupApplication(app);
    const int type = std::atoi(argv[1]);
    // Any second argument other than exactly "en" keeps the Chinese design-time texts.
    const bool english = QString::fromLatin1(argv[2]) == QLatin1String("en");
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 4;
    const int tab = argc > 4 ? std::atoi(argv[4]) : 0;

    auto store = std::make_unique<PageStore>();
    newProject(*store, "1234");
    store->InitPage(1, "P");
    if (argc > 5) {
        set(*store, settings::Link1Protocol, static_cast<std::uint16_t>(std::atoi(argv[5])));
    }
    DeviceLists lists;
    lists.LinkUseCount = {"Link 1", "Link 2"};
    // Link 1's device list follows the protocol stored in the project, so it reflects argv[5] when
    // that is given; Link 2 always uses Modbus RTU.
    lists.link1 = loadLinkDevices(protocolDbPath(), get(*store, settings::Link1Protocol));
    lists.link2 = loadLinkDevices(protocolDbPath(), kModbusRtuProtocol);
    const auto slot = placeOrgan(*store, 1, type, {25, 35});
    if (!slot) {
        return 1;
    }
    if (argc > 6) {
        // The device number is shifted into the operand's upper four bits, e.g. device 3 is stored
        // as 0x30.
        store->set(1, col::OrganOperand, *slot, static_cast<std::uint8_t>(std::atoi(argv[6]) << 4));
    }
    ProjectEditor project(*store);
    OrganDialogs dialogs(
        project, lists,
        [] {
            return Size{480, 320};
        },
        nullptr);
    OrganDialog *d = dialogs.dialog(organRow(type).dialog);
    if (!d) {
        return 1;
    }
    if (english) {
        setUiLanguage(Language::English);
        std::vector<LanguageLine> mine;
        for (LanguageLine &l : readLanguageFile(dataDir() / kEnglishLanguageFile)) {
            // Lines for other windows are dropped, so only this dialog is switched.
            if (QString::fromStdString(l.path.front()) == d->objectName()) {
                mine.push_back(std::move(l));
            }
        }
        applyLanguageLines(mine);
    }
    d->load({store.get(), &lists, {480, 320}}, 1, *slot);
    if (auto *tabs = d->findChild<QTabWidget *>()) {
        tabs->setCurrentIndex(tab);
    }
    d->adjustSize();
    placeAboveCentre(d);
    d->show();
    // Runs 300 ms after show; with a seconds argument of 0, the quit timer fires first and nothing
    // is printed.
    QTimer::singleShot(300, [d] {
        QWidget *first = d->focusWidget() ? d->focusWidget() : d->nextInFocusChain();
        std::set<QWidget *> seen;
        std::printf("tab order:");
        // The focus chain is circular, so the seen set ends the walk on return to a visited
        // widget. Only widgets that accept Tab, are visible within the dialog and belong to its
        // window are printed.
        for (QWidget *w = first; w && !seen.count(w); w = w->nextInFocusChain()) {
            seen.insert(w);
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(d) && w->window() == d) {
                std::printf(" %s", qPrintable(w->objectName()));
            }
        }
        std::printf("\n");
        std::fflush(stdout);
    });
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
