#include "ui/gbk_text_edit.h"

#include "ui/ui_text.h"

#include <QEvent>
#include <QLabel>
#include <QValidator>

namespace atelion {
namespace {

constexpr int kRoomGap = 4; // pixels between the text and the byte count

// Keeps a field within its byte limit: what passes it is taken from just before the cursor,
// that is from what was typed or pasted last, whole characters at a time.
class GbkByteLimit : public QValidator
{
public:
    GbkByteLimit(int maxBytes, QObject *parent) : QValidator(parent), m_maxBytes(maxBytes) {}

    State validate(QString &text, int &pos) const override
    {
        // Every character takes at least one byte: a long paste is first cut to that many.
        const qsizetype excess = text.size() - m_maxBytes;
        if (excess > 0 && pos >= excess) {
            text.remove(pos - excess, excess);
            pos -= static_cast<int>(excess);
        }
        int bytes = gbkBytes(text);
        while (bytes > m_maxBytes && !text.isEmpty()) {
            const int at = pos > 0 ? pos : static_cast<int>(text.size());
            const int width = at >= 2 && text.at(at - 1).isLowSurrogate() ? 2 : 1;
            bytes -= gbkBytes(text.mid(at - width, width));
            text.remove(at - width, width);
            if (pos > 0) {
                pos -= width;
            }
        }
        return Acceptable;
    }

private:
    int m_maxBytes;
};

} // namespace

int gbkBytes(const QString &text)
{
    return static_cast<int>(toGbk(text).size());
}

GbkTextEdit::GbkTextEdit(int maxBytes, QWidget *parent) : QLineEdit(parent), m_maxBytes(maxBytes)
{
    setValidator(new GbkByteLimit(maxBytes, this));
    // No objectName: the count is composed, the language files have nothing to give it.
    m_room = new QLabel(this);
    m_room->setEnabled(false); // drawn grey: a hint, not a value
    m_room->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hint = byteHint();
    setToolTip(m_hint);
    connect(this, &QLineEdit::textChanged, this, &GbkTextEdit::showRoom);
    showRoom();
}

int GbkTextEdit::usedBytes() const
{
    return gbkBytes(text());
}

QString GbkTextEdit::roomText() const
{
    return QStringLiteral("%1 / %2").arg(usedBytes()).arg(m_maxBytes);
}

QString GbkTextEdit::byteHint() const
{
    return uiText("按 GBK 字节计: 一个汉字占 2 字节，最多 %1 字节",
                  "Counted in GBK bytes: a Chinese character takes 2, at most %1 bytes")
        .arg(m_maxBytes);
}

bool GbkTextEdit::event(QEvent *event)
{
    // The field outlives a change of the interface language; a hint of the caller's stays.
    if (event->type() == QEvent::ToolTip && toolTip() == m_hint) {
        m_hint = byteHint();
        setToolTip(m_hint);
    }
    return QLineEdit::event(event);
}

void GbkTextEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    showRoom();
}

void GbkTextEdit::showRoom()
{
    m_room->setText(roomText());
    // Room for the widest count, so the text margin does not move while the user types.
    const QString widest = QStringLiteral("%1 / %1").arg(m_maxBytes);
    const int width = m_room->fontMetrics().horizontalAdvance(widest) + kRoomGap;
    setTextMargins(0, 0, width, 0);
    m_room->setGeometry(this->width() - width - kRoomGap, 0, width, height());
    m_room->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace atelion
