/*
 * Shows a folder-only file dialog and keeps the folder it displays as the result. DoModal passes
 * the dialog to a replaceable runner or, when none is set, to exec; accept then stores the path in
 * the dialog and in the profile settings.
 */
#include "app/panes/ABSSelectDirectoryDlg.h"

#include "app/panes/CProjectFolderBar.h"
#include "platform/framework/ProfileSettings.h"
#include "platform/framework/StringTable.h"

#include <QDir>

namespace {

constexpr int StringSelectDirectory = 61478;
constexpr int StringSelect = 61479;

ABSSelectDirectoryDlg::Runner &runner()
{
    // Empty until setRunner is called, so DoModal falls back to exec.
    static ABSSelectDirectoryDlg::Runner current;
    return current;
}

} // namespace

ABSSelectDirectoryDlg::ABSSelectDirectoryDlg(QWidget *parent) : QFileDialog(parent)
{
    setObjectName(QStringLiteral("SelectDirectoryDialog"));
    // Qt's own dialog: the platform's may not say which folder it shows.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setFileMode(QFileDialog::Directory);
    setWindowTitle(fw::StringTable::text(StringSelectDirectory));
    setLabelText(QFileDialog::Accept, fw::StringTable::text(StringSelect));
    // Only the folder list and the buttons: no name field, no type list.
    for (const char *name : {"fileNameEdit", "fileNameLabel", "fileTypeCombo", "fileTypeLabel"}) {
        // These are object names inside Qt's dialog; one that is not found is skipped.
        if (QWidget *child = findChild<QWidget *>(QString::fromLatin1(name)))
            child->hide();
    }
}

ABSSelectDirectoryDlg::Runner ABSSelectDirectoryDlg::setRunner(Runner newRunner)
{
    return std::exchange(runner(), std::move(newRunner));
}

int ABSSelectDirectoryDlg::DoModal()
{
    return runner() ? runner()(*this) : exec();
}

void ABSSelectDirectoryDlg::accept()
{
    // The base accept is not called, so a highlighted entry has no influence. The path is set
    // before done, whose signals may lead a receiver to read it.
    m_strSelectedPath = QDir::cleanPath(directory().absolutePath());
    done(QDialog::Accepted);
    fw::profileSettings()->setValue(CProjectFolderBar::projectFolderKey(), m_strSelectedPath);
}
