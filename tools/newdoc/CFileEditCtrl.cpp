/*
 * Joins a line edit and a browse button into one path field. A typed path and one picked in the
 * dialog both end up in the line edit, which is the only place the path is kept.
 */
#include "tools/newdoc/CFileEditCtrl.h"

#include "platform/framework/FileDialogs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

CFileEditCtrl::CFileEditCtrl(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    m_edit->setObjectName(QStringLiteral("path"));
    auto *browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("browse"));
    browse->setText(QStringLiteral("..."));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(browse);
    setFocusProxy(m_edit);
    connect(browse, &QToolButton::clicked, this, &CFileEditCtrl::browse);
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
    // The dialog starts in the folder of the current path: "/x/a.dtd" starts it in "/x".
    const QString start = GetFilePath().isEmpty() ? QString() : QFileInfo(GetFilePath()).absolutePath();
    // The extra bar closes the filter list, as in "Desc (.a)|*.a||".
    const QString chosen = fw::FileDialogs::openFile(tr("Open"), start, m_filter + QStringLiteral("|"));
    if (!chosen.isEmpty())
        SetFilePath(chosen);
}
