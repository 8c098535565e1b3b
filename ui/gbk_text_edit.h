#pragma once

#include <QLineEdit>

class QLabel;

// A text field limited by the GBK bytes the store keeps for it, as the user types: a Chinese
// character takes two of them, so a limit in characters would let the store cut the text
// without a word. A key or a paste that passes the limit keeps only the whole characters that
// fit, and the field shows the bytes used against the limit ("12 / 50") at its right end.
namespace atelion {

class GbkTextEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit GbkTextEdit(int maxBytes, QWidget *parent = nullptr);

    int maxBytes() const { return m_maxBytes; }
    int usedBytes() const;
    // "used / limit", as the field shows it.
    QString roomText() const;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString byteHint() const;
    void showRoom();

    int m_maxBytes;
    QLabel *m_room = nullptr;
    QString m_hint;
};

// GBK bytes of a text as the store writes it (characters GBK lacks become '?').
int gbkBytes(const QString &text);

} // namespace atelion
