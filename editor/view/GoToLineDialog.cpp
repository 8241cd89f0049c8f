/*
 * Asks for a line number in a spin box, and line() gives it back; Ok and Cancel just end the
 * dialog with their result.
 */
#include "editor/view/GoToLineDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <climits>

namespace tc {

GoToLineDialog::GoToLineDialog(QWidget *parent) : QDialog(parent), m_line(new QSpinBox(this))
{
    setObjectName(QStringLiteral("GoToLineDialog"));
    setWindowTitle(tr("Go To"));
    m_line->setObjectName(QStringLiteral("LineNumber"));
    // The upper end does not follow the text's length, so callers must expect 0 and numbers past
    // the last line.
    m_line->setRange(0, INT_MAX);
    m_line->setValue(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QFormLayout(this);
    layout->addRow(tr("Line No."), m_line);
    layout->addRow(buttons);
}

int GoToLineDialog::line() const
{
    return m_line->value();
}

} // namespace tc
