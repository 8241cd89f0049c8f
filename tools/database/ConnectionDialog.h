#pragma once

#include "platform/db/Connection.h"
#include "xmlutil/data/DBUtil.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

// The connection dialog of the server kinds: driver, server, port, database, user and
// password. The driver is fixed for the first two kinds and free for the generic one.
class ConnectionDialog : public QDialog
{
    Q_OBJECT

public:
    ConnectionDialog(DBUtil::EnumDBType type, const db::ServerLogin &login, bool passwordOnly,
                     QWidget *parent = nullptr);

    db::ServerLogin login() const;

    QComboBox *driver() const { return m_driver; }
    QLineEdit *server() const { return m_server; }
    QSpinBox *port() const { return m_port; }
    QLineEdit *database() const { return m_database; }
    QLineEdit *user() const { return m_user; }
    QLineEdit *password() const { return m_password; }

private:
    db::ServerLogin m_login;
    QComboBox *m_driver;
    QLineEdit *m_server;
    QSpinBox *m_port;
    QLineEdit *m_database;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLineEdit *m_options;
};

// Makes the dialog the database layer's data-link prompt.
void installConnectionDialog();
