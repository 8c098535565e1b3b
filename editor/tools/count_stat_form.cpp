/*
 * Shows one page's picture beside a count of its organs by type, with the page caption above both.
 * The counts are taken once, in the constructor, from the store, so later edits to the page are
 * not reflected. The store is kept by reference and read again by savePicture, so it must outlive
 * the dialog. "Save" writes a picture of the whole window as a BMP, and "Exit" or a click anywhere
 * rejects the dialog.
 */
#include "editor/tools/count_stat_form.h"

#include "editor/structure_page.h"
#include "editor/tools/tool_window.h"
#include "organs/organ_catalogue.h"
#include "ui/ui_text.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace atelion {

// m_statistics is filled in the initializer list, before the body runs fillList, which reads it.
TCountStatFrm::TCountStatFrm(const PageStore &store, int page, const QImage &picture,
                             QWidget *parent)
    : QDialog(parent), m_store(store), m_page(page), m_statistics(countOrgans(store, page))
{
    setObjectName(QStringLiteral("CountStatFrm"));
    setWindowTitle(uiText("元件统计", "Organ statistics"));
    auto *line = new QLabel(pageLine(), this);
    line->setObjectName(QStringLiteral("PageLine"));
    auto *view = new QLabel(this);
    view->setObjectName(QStringLiteral("PagePicture"));
    // When the page could not be drawn, the null image gives an empty pixmap and the label shows
    // nothing.
    view->setPixmap(QPixmap::fromImage(picture));
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("CountList"));
    fillList();

    auto *save = new QPushButton(uiText("保存为 *.BMP(&S)", "&Save as *.BMP"), this);
    save->setObjectName(QStringLiteral("SaveButton"));
    auto *quit = new QPushButton(uiText("退出预览(&E)", "&Exit preview"), this);
    quit->setObjectName(QStringLiteral("ExitButton"));
    connect(save, &QPushButton::clicked, this, &TCountStatFrm::savePicture);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QGridLayout(this);
    // The caption spans all three columns of row 0, and the list shares row 1 with the picture
    // across columns 1 and 2.
    layout->addWidget(line, 0, 0, 1, 3);
    layout->addWidget(view, 1, 0);
    layout->addWidget(m_list, 1, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(quit);
    layout->addLayout(buttons, 2, 0, 1, 3);
    // Sizing comes before placing, so the centring uses the final size.
    adjustSize();
    placeAboveCentre(*this);
}

QString TCountStatFrm::pageLine() const
{
    return TStructureP::captionOf(m_store, m_page);
}

// One list of two columns: a name and its count share a row whatever the font's line height,
// and the list is tall enough to show the sum without scrolling.
void TCountStatFrm::fillList()
{
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({uiText("元件", "Organ"), uiText("数量", "Count")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    // A click on the list closes the window like a click anywhere else.
    m_list->setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto addRow = [this](const QString &name, const QString &count) {
        auto *row = new QTreeWidgetItem(m_list, {name, count});
        // Counts are right-aligned, so their digits line up.
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    };
    for (const TypeCount &t : m_statistics.types) {
        addRow(QString::fromUtf8(organTypeName(t.code, uiLanguage()).data()),
               QString::number(t.count));
    }
    // An empty row separates the per-type counts from the total.
    addRow(QString(), QString());
    addRow(QStringLiteral("Sum:"), QString::number(m_statistics.sum));
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    // The height is the header plus rows times the first row's height plus both frame edges,
    // assuming every row is as tall as row 0. For example, three types give five rows; with a
    // header of 24, rows of 20 and a frame of 1, that is 24 + 100 + 2 = 126.
    const int rows = m_list->topLevelItemCount();
    const int frame = 2 * m_list->frameWidth();
    m_list->setMinimumHeight(m_list->header()->sizeHint().height() +
                             rows * m_list->sizeHintForRow(0) + frame);
    // The scroll bar's width is reserved so a vertical bar cannot cover the count column.
    m_list->setMinimumWidth(m_list->columnWidth(0) + m_list->columnWidth(1) + frame +
                            m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void TCountStatFrm::savePicture()
{
    // The page's Number attribute is decoded from GBK and starts the proposed name, for example
    // "3号画面统计信息" for page number 3.
    const QString number = fromGbk(m_store.pageAttr(m_page, attr::Number));
    // grab() captures the whole dialog, buttons and list included, not only the page picture.
    saveBmpPicture(this, grab().toImage(),
                   number + uiText("号画面统计信息", "#Window Info"));
}

void TCountStatFrm::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    // Because the list ignores the mouse, a click on it also reaches this handler.
    reject(); // a click anywhere closes the statistics
}

} // namespace atelion
