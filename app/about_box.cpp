/*
 * Builds the about dialog as one vertical column: a bold product name at twice the inherited point
 * size, the program version with the build description as its tooltip, a hidden list filled with
 * the panel model names, and a default OK button that accepts the dialog. The list is kept in
 * m_models so that the header's accessor can hand it out; nothing here ever shows it.
 */
#include "app/about_box.h"

#include "params/ui/parameter_lists.h"
#include "platform/version.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace atelion {
namespace {

// Uses the view's size rather than a terminating zero, because a string_view need not end in one.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("版本信息"));
    auto *product = new QLabel(QStringLiteral("Vexmor"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont big = product->font();
    // Twice the font the label inherits, e.g. 9 points becomes 18.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    product->setFont(big);
    auto *version = new QLabel(QStringLiteral("版本 %1").arg(latin1(programVersion())), this);
    // Which sources this build came from, for a bug report.
    version->setToolTip(QStringLiteral("git %1").arg(latin1(buildDescription())));
    version->setObjectName(QStringLiteral("VersionLabel"));
    // No web or mail address: the project publishes none, and a made-up one misleads.
    m_models = new QListWidget(this);
    m_models->setObjectName(QStringLiteral("ModelList"));
    m_models->addItems(parameter_lists::models());
    // Hidden but still in the layout, so showing it later makes room for it without rebuilding the
    // dialog.
    m_models->hide();
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    // Default, so Enter closes the box through accept, and runDialog callers then see
    // QDialog::Accepted.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(version);
    layout->addWidget(m_models);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

} // namespace atelion
