/*
 * Wraps a file edit control in an OK/Cancel dialog. The path is not checked here: OK accepts
 * whatever the box holds, even nothing, so the caller has to deal with an empty or missing file.
 */
#include "tools/dialogs/ConvertDTDDlg.h"

#include "tools/dialogs/FileEditCtrl.h"

#include <QDialogButtonBox>
#include <QFormLayout>

CConvertDTDDlg::CConvertDTDDlg(QWidget *parent) : QDialog(parent), m_dtdFile(new CFileEditCtrl(this))
{
    setWindowTitle(QStringLiteral("Convert DTD "));
    m_dtdFile->AddFilter(QStringLiteral("DTD Files (*.dtd)|*.dtd|"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("DTD File: "), m_dtdFile);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Comes without surrounding blanks, since the control trims it.
QString CConvertDTDDlg::GetFilePath() const
{
    return m_dtdFile->GetFilePath();
}
