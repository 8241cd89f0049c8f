/*
 * Shows the label and value pairs of a path as a form with selectable text. showFor reads the rows
 * before it creates anything, so an unreadable path ends in an error message and the constructor
 * can count on at least one row.
 */
#include "app/panes/FilePropertiesDialog.h"

#include "platform/framework/Prompt.h"
#include "platform/shell/FileIcons.h"
#include "platform/shell/FileProperties.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

bool FilePropertiesDialog::showFor(const QString &path, QWidget *parent)
{
    const QList<QPair<QString, QString>> rows = shell::fileProperties(path);
    if (rows.isEmpty()) {
        fw::Prompt::show(tr("The properties of %1 cannot be read.").arg(path), fw::Prompt::Buttons::Ok,
                         fw::Prompt::Icon::Error);
        return false;
    }
    // No pointer is kept: the dialog frees itself on closing. show() returns at once, so true
    // means the sheet was opened, not that the user is done with it.
    auto *dialog = new FilePropertiesDialog(path, rows, parent);
    dialog->show();
    return true;
}

FilePropertiesDialog::FilePropertiesDialog(const QString &path, const QList<QPair<QString, QString>> &rows,
                                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FilePropertiesDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Needs a non-empty list; the value of the first row goes into the title.
    setWindowTitle(tr("%1 Properties").arg(rows.first().second));
    setWindowIcon(shell::FileIcons::forEntry(QFileInfo(path)));
    auto *form = new QFormLayout;
    for (const auto &[label, value] : rows) {
        auto *text = new QLabel(value, this);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Otherwise QLabel would guess the format, and a file named "<b>a</b>" would appear as a
        // bold "a".
        text->setTextFormat(Qt::PlainText);
        form->addRow(label + QLatin1Char(':'), text);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so a click on it arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}
