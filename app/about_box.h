#pragma once

#include <QDialog>

class QListWidget;

// The about box: program name and version. It also carries the
// hidden list of panel model names.
namespace atelion {

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
    QListWidget *modelList() const { return m_models; }

private:
    QListWidget *m_models = nullptr;
};

} // namespace atelion
