/*
 * Puts the whole about box together in its constructor, with picture and text side by side above a
 * button box whose accepted signal closes the dialog.
 */
#include "app/AboutDlg.h"

#include "platform/framework/StringTable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int StringMaker = 61531;
}

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent), m_btnOK(new QPushButton(tr("O&K"), this))
{
    const QString title = fw::StringTable::text(fw::str::AppTitle);
    setWindowTitle(tr("About %1").arg(title));
    auto *picture = new QLabel(this);
    picture->setPixmap(
        QPixmap(QStringLiteral(":/lexara/images/splash.png")).scaledToWidth(210, Qt::SmoothTransformation));
    // The label treats this string as rich text because of its tags, so both inserted texts are
    // escaped first: a title "A&B" goes in as "A&amp;B" and cannot be taken for markup.
    auto *text = new QLabel(QStringLiteral("<b>%1</b><br>XML editor<br><br>%2")
                                .arg(title.toHtmlEscaped(), fw::StringTable::text(StringMaker).toHtmlEscaped()),
                            this);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_btnOK, QDialogButtonBox::AcceptRole);
    m_btnOK->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addWidget(picture);
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}
