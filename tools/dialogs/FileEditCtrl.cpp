/*
 * Joins a path box and a browse button into one widget, with the box's text as the only copy of
 * the path.
 */
#include "tools/dialogs/FileEditCtrl.h"

#include "platform/framework/FileDialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

CFileEditCtrl::CFileEditCtrl(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    auto *button = new QToolButton(this);
    button->setText(QStringLiteral("..."));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(button);
    // Focus given to the control as a whole lands in the edit box.
    setFocusProxy(m_edit);
    connect(button, &QToolButton::clicked, this, &CFileEditCtrl::browse);
}

void CFileEditCtrl::AddFilter(const QString &filter)
{
    // Joined without a separator, so each filter must end with its own "|".
    m_filter += filter;
}

QString CFileEditCtrl::GetFilePath() const
{
    return m_edit->text().trimmed();
}

void CFileEditCtrl::SetFilePath(const QString &path)
{
    m_edit->setText(path);
}

void CFileEditCtrl::browse()
{
    // The dialog is given the current path.
    const QString path = fw::FileDialogs::openFile(QString(), GetFilePath(), m_filter);
    if (!path.isEmpty())
        SetFilePath(path);
}
