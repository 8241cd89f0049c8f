/*
 * Collects the login and leaves the connecting to a callback, closing only when that reports
 * success. The OK button's enabled state, kept by updateOkState, is the single test for a usable
 * site name, and accept relies on it too.
 */
#include "tools/dialogs/FTPConnectionDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

CFTPConnectionDlg::CFTPConnectionDlg(Connect connectSite, QWidget *parent)
    : QDialog(parent)
    , m_connect(std::move(connectSite))
    , m_site(new QLineEdit(this))
    , m_userName(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("FTP Connection"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&Site Name :"), m_site);
    layout->addRow(QStringLiteral("&User Name :"), m_userName);
    layout->addRow(QStringLiteral("&Password :"), m_password);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFTPConnectionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_site, &QLineEdit::textChanged, this, &CFTPConnectionDlg::updateOkState);
    // textChanged fires only on a change, so the empty box of a new dialog needs this call to
    // disable OK.
    updateOkState();
}

void CFTPConnectionDlg::updateOkState()
{
    m_ok->setEnabled(!m_site->text().trimmed().isEmpty());
}

void CFTPConnectionDlg::accept()
{
    // accept() can also be called directly, without the button, so the site test is repeated here.
    if (!m_ok->isEnabled())
        return;
    // Calling an empty std::function would throw, so a missing callback is treated as a failed
    // connection.
    if (m_connect && m_connect(m_site->text(), m_userName->text(), m_password->text())) {
        QDialog::accept();
        return;
    }
    m_site->setFocus();
    m_site->selectAll();
}
