#include "editor/tools/count_stat_form.h"

#include "editor/structure_page.h"
#include "editor/tools/tool_window.h"
#include "organs/organ_catalogue.h"
#include "ui/ui_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace atelion {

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
    view->setPixmap(QPixmap::fromImage(picture));
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *names = new QLabel(namesColumn(), this);
    names->setObjectName(QStringLiteral("NamesColumn"));
    auto *counts = new QLabel(countsColumn(), this);
    counts->setObjectName(QStringLiteral("CountsColumn"));
    counts->setAlignment(Qt::AlignRight | Qt::AlignTop);
    names->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *save = new QPushButton(uiText("保存为 *.BMP(&S)", "&Save as *.BMP"), this);
    save->setObjectName(QStringLiteral("SaveButton"));
    auto *quit = new QPushButton(uiText("退出预览(&E)", "&Exit preview"), this);
    quit->setObjectName(QStringLiteral("ExitButton"));
    connect(save, &QPushButton::clicked, this, &TCountStatFrm::savePicture);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(line, 0, 0, 1, 3);
    layout->addWidget(view, 1, 0);
    layout->addWidget(names, 1, 1);
    layout->addWidget(counts, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(quit);
    layout->addLayout(buttons, 2, 0, 1, 3);
    adjustSize();
    placeAboveCentre(*this);
}

QString TCountStatFrm::pageLine() const
{
    return TStructureP::captionOf(m_store, m_page);
}

QString TCountStatFrm::namesColumn() const
{
    QStringList lines;
    for (const TypeCount &t : m_statistics.types) {
        lines << QString::fromUtf8(organTypeName(t.code, uiLanguage()).data());
    }
    lines << QString() << QStringLiteral("Sum:");
    return lines.join(QLatin1Char('\n'));
}

QString TCountStatFrm::countsColumn() const
{
    QStringList lines;
    for (const TypeCount &t : m_statistics.types) {
        lines << QString::number(t.count);
    }
    lines << QString() << QString::number(m_statistics.sum);
    return lines.join(QLatin1Char('\n'));
}

void TCountStatFrm::savePicture()
{
    const QString number = fromGbk(m_store.pageAttr(m_page, attr::Number));
    saveBmpPicture(this, grab().toImage(),
                   number + uiText("号画面统计信息", "#Window Info"));
}

void TCountStatFrm::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    reject(); // a click anywhere closes the statistics
}

} // namespace atelion
