#pragma once

#include "model/page_store.h"
#include "organs/page_jumps.h"

#include "ui/edit_dialog.h"

#include <QStringList>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QComboBox;
class QSpinBox;
class QWidget;

// TGroupBoxMenu ("画面属性"): a page's name, number and background, the page each panel key
// opens while the page is shown, its register address offset and the page shown after a
// correct password. It holds every change until OK; the caller then stores the page (and the
// page it is renumbered to) in the project editor's scopes.
namespace atelion {

class ColorSwatch;

class TGroupBoxMenu : public EditDialog
{
    Q_OBJECT
public:
    explicit TGroupBoxMenu(QWidget *parent = nullptr);

    // The bare panel key names (UTF-8, row order) and the jump list, as the main window last
    // built them.
    void setKeyNames(const std::vector<std::string> &names) { m_keyNames = names; }
    void setJumpList(const QStringList &list);

    void load(const PageStore &store, int page);
    // A new number that another page has is refused.
    std::optional<Refusal> validate() const override;
    // After a refusal the number field shows the page's own number again.
    void accept() override;
    // The page's texts that changed, and its new number text when it is renumbered.
    void store(PageStore &store, int page) const;
    // The password page of the project.
    void storeSettings(PageStore &store) const;
    // The new page number, when it differs from the page's own.
    std::optional<int> renumberedTo() const;

    int keyRowCount() const;

protected:
    // The name takes the focus with its text selected.
    void showEvent(QShowEvent *event) override;

private:
    void rowSelected(int row);
    void targetChosen(int target);
    void showPasswordPage();

    const PageStore *m_store = nullptr;
    int m_page = 0;
    int m_shownNumber = 0;
    std::vector<std::string> m_keyNames;
    std::array<int, attr::KeyJumpCount> m_loadedTargets{};
    std::array<int, attr::KeyJumpCount> m_targets{};
    QString m_loadedName;
    std::uint32_t m_loadedColour = 0;
    int m_loadedOffset = 0;
    bool m_choosing = false;

    QSpinBox *m_number = nullptr;
    QLineEdit *m_name = nullptr;
    ColorSwatch *m_colour = nullptr;
    QWidget *m_offsetPanel = nullptr;
    QSpinBox *m_offset = nullptr;
    QListWidget *m_keys = nullptr;
    QLabel *m_jumpLabel = nullptr;
    QComboBox *m_jumpList = nullptr;
    QSpinBox *m_jumpSpin = nullptr;
    QWidget *m_passwordPanel = nullptr;
    QSpinBox *m_passwordPage = nullptr;
};

} // namespace atelion
