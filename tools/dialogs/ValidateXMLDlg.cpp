/*
 * Lets the user name a schema or DTD file and closes with OK only once that file has been opened
 * for reading. CompletePath turns the entry into the path to test, and accept writes that path
 * back into the box, so GetFile gives the completed path afterwards. The folder must therefore be
 * set before the dialog runs.
 */
#include "tools/dialogs/ValidateXMLDlg.h"

#include "platform/framework/FileDialogs.h"
#include "platform/framework/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int StringSchemaFileMissing = 61458;

} // namespace

CValidateXMLDlg::CValidateXMLDlg(QWidget *parent)
    : QDialog(parent)
    , m_schemaName(new QLineEdit(this))
    , m_file(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Validate XML"));
    // The name is for display only; the caller sets it and the user cannot edit it.
    m_schemaName->setEnabled(false);
    auto *browse = new QPushButton(QStringLiteral("&Browse..."), this);
    auto *validate = new QPushButton(QStringLiteral("&Validate"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    validate->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(browse);
    buttons->addWidget(validate);
    buttons->addWidget(cancel);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Schema/DTD Name :"), m_schemaName);
    layout->addRow(QStringLiteral("Schema/DTD File :"), m_file);
    layout->addRow(buttons);
    connect(browse, &QPushButton::clicked, this, &CValidateXMLDlg::OnBrowse);
    connect(validate, &QPushButton::clicked, this, &CValidateXMLDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CValidateXMLDlg::reject);
}

void CValidateXMLDlg::SetSchemaName(const QString &name)
{
    m_schemaName->setText(name);
}

QString CValidateXMLDlg::GetSchemaName() const
{
    return m_schemaName->text();
}

void CValidateXMLDlg::SetFile(const QString &path)
{
    m_file->setText(path);
}

QString CValidateXMLDlg::GetFile() const
{
    return m_file->text();
}

void CValidateXMLDlg::OnBrowse()
{
    const QString path = fw::FileDialogs::openFile(
        QString(), QString(), QStringLiteral("XML Schema/DTD Files (*.xsd,*.xdr,*.dtd)|*.xsd;*.xdr;*.dtd||"));
    if (!path.isEmpty())
        SetFile(path);
}

// With the folder "/docs", "a.xsd" becomes "/docs/a.xsd", while "/lib/a.xsd" stays as it is.
// Without a folder a relative name is left alone and so resolves against the current directory.
QString CValidateXMLDlg::CompletePath(const QString &folder, const QString &file)
{
    return QDir::isRelativePath(file) && !folder.isEmpty() ? QDir(folder).filePath(file) : file;
}

void CValidateXMLDlg::accept()
{
    const QString path = CompletePath(m_folder, GetFile());
    QFile file(path);
    // isFile rules out folders, and with them an empty entry, which completes to the folder itself
    // or to nothing. Opening then proves that the file can be read; the handle closes when the
    // function returns.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        fw::Prompt::show(StringSchemaFileMissing);
        return;
    }
    // Done only after the test, so a rejected entry stays in the box as the user typed it.
    SetFile(path);
    QDialog::accept();
}
