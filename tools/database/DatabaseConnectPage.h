#pragma once

#include "tools/wizard/NGWizard.h"

class CDBCatalogsConfig;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

// The first page of both database wizards: the kind of data source and the connection to it,
// handed to the wizard. Server catalogs chosen in the connection dialog are remembered in the
// catalog file and offered again.
class CDatabaseConnectPage : public CNGWizardPage
{
    Q_OBJECT

public:
    enum Kind { SqlServer, Oracle, Access, Odbc, OleDb };

    CDatabaseConnectPage(CDBCatalogsConfig *catalogs, QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;

    void selectKind(Kind kind);
    Kind kind() const;
    // The "Connect..." button of a server kind (SqlServer, Oracle or OleDb).
    void connectWithDialog(Kind kind);
    void browse();

    QComboBox *catalogCombo(Kind kind) const;
    QComboBox *dataSources() const { return m_odbc; }
    QLineEdit *path() const { return m_path; }
    QLineEdit *user() const { return m_user; }
    QLineEdit *password() const { return m_password; }

    // Where the embedded database file is proposed: a setting, by default in the user's data
    // folder.
    static QString defaultDatabaseFile();

private:
    void initialise();
    bool reconnect(CNGWizard &wizard);

    CDBCatalogsConfig *m_catalogs;
    QButtonGroup *m_kinds;
    QComboBox *m_sqlServer;
    QComboBox *m_oracle;
    QComboBox *m_oleDb;
    QComboBox *m_odbc;
    QLineEdit *m_path;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QList<QList<QWidget *>> m_rows; // the controls each kind enables
    bool m_initialised = false;
};
