#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

// Asks for an FTP site, user name and password and connects with them on OK; a failed
// connection keeps the dialog open with the site selected. The password is only handed on.
class CFTPConnectionDlg : public QDialog
{
    Q_OBJECT

public:
    // Connects (the main frame's connection, which reports why it failed); true when connected.
    using Connect = std::function<bool(const QString &site, const QString &userName, const QString &password)>;

    explicit CFTPConnectionDlg(Connect connectSite, QWidget *parent = nullptr);

    void accept() override;

    QLineEdit *site() const { return m_site; }
    QLineEdit *userName() const { return m_userName; }
    QLineEdit *password() const { return m_password; }
    QPushButton *okButton() const { return m_ok; }

private:
    void updateOkState();

    Connect m_connect;
    QLineEdit *m_site;
    QLineEdit *m_userName;
    QLineEdit *m_password;
    QPushButton *m_ok;
};
