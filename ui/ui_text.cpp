/*
 * Holds the interface language in one file-level variable, which starts as Chinese, and picks each
 * text by it. GBK conversions pass through UTF-8.
 */
#include "ui/ui_text.h"

#include "platform/text_codec.h"

#include <QRegularExpression>

namespace atelion {
namespace {
Language g_language = Language::Chinese;
}

Language uiLanguage()
{
    return g_language;
}

void setUiLanguage(Language language)
{
    g_language = language;
}

QString uiText(const Message &message)
{
    return QString::fromStdString(message.in(g_language));
}

QString uiText(const char *zh, const char *en)
{
    // Only English picks `en`; every other language gets the Chinese text.
    return QString::fromUtf8(g_language == Language::English ? en : zh);
}

QString fromGbk(std::string_view gbk)
{
    return QString::fromStdString(gbkToUtf8(gbk));
}

std::string toGbk(const QString &text)
{
    return utf8ToGbk(text.toStdString());
}

QString withoutAccelerator(QString caption)
{
    static const QRegularExpression bracketed(QStringLiteral("\\(&.\\)"));
    // The bracketed form goes first, because removing '&' first would leave "(N)" behind.
    caption.remove(bracketed);
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

} // namespace atelion
