/*
 * Lets the user edit a server login and hands the result to the database layer. The constructor
 * fills the fields from a db::ServerLogin, login() reads them back, and installConnectionDialog()
 * registers the prompt that runs the dialog modally.
 */
#include "tools/database/ConnectionDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlDatabase>

ConnectionDialog::ConnectionDialog(DBUtil::EnumDBType type, const db::ServerLogin &login, bool passwordOnly,
                                   QWidget *parent)
    : QDialog(parent)
    , m_login(login)
    , m_driver(new QComboBox(this))
    , m_server(new QLineEdit(login.host, this))
    , m_port(new QSpinBox(this))
    , m_database(new QLineEdit(login.database, this))
    , m_user(new QLineEdit(login.user, this))
    , m_password(new QLineEdit(login.password, this))
    , m_options(new QLineEdit(login.options, this))
{
    setWindowTitle(tr("Connect to Database"));
    const bool driverFixed = type == DBUtil::SqlServer || type == DBUtil::Oracle;
    m_driver->addItems(driverFixed ? QStringList{login.driver} : QSqlDatabase::drivers());
    // Must follow addItems: the combo is not editable, so a driver missing from the list leaves
    // the selection as it was.
    m_driver->setCurrentText(login.driver);
    m_driver->setEnabled(!driverFixed && !passwordOnly);
    m_port->setRange(0, 65535);
    m_port->setSpecialValueText(tr("default"));
    // The spin box shows "default" at its minimum, 0. A login port of -1 is raised to 0 here and
    // login() turns 0 back into -1, while 1433 passes through both ways unchanged.
    m_port->setValue(qMax(0, login.port));
    m_password->setEchoMode(QLineEdit::Password);
    // The list type is spelled out because the pointers have different types and none could be
    // deduced. With passwordOnly the password is the one field left to edit.
    for (QWidget *field : std::initializer_list<QWidget *>{m_server, m_port, m_database, m_user, m_options})
        field->setEnabled(!passwordOnly);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *form = new QFormLayout(this);
    form->addRow(tr("Driver"), m_driver);
    form->addRow(tr("Server"), m_server);
    form->addRow(tr("Port"), m_port);
    form->addRow(tr("Database"), m_database);
    form->addRow(tr("User"), m_user);
    form->addRow(tr("Password"), m_password);
    form->addRow(tr("Options"), m_options);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

db::ServerLogin ConnectionDialog::login() const
{
    // Starting from the original login keeps whatever the dialog has no field for. Host and
    // database are trimmed; user, password and options are taken exactly as typed, since blanks
    // may belong to them.
    db::ServerLogin login = m_login;
    login.driver = m_driver->currentText();
    login.host = m_server->text().trimmed();
    login.port = m_port->value() > 0 ? m_port->value() : -1;
    login.database = m_database->text().trimmed();
    login.user = m_user->text();
    login.password = m_password->text();
    login.options = m_options->text();
    return login;
}

void installConnectionDialog()
{
    DBUtil::SetDataLinkPrompt([](DBUtil::EnumDBType type, db::ServerLogin &login, bool passwordOnly) {
        ConnectionDialog dialog(type, login, passwordOnly, QApplication::activeWindow());
        // On cancel the caller's login is left untouched and false is returned.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        login = dialog.login();
        return true;
    });
}
