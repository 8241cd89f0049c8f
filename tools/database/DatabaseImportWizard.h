#pragma once

#include "tools/wizard/NGWizard.h"

class CDBCatalogsConfig;
class CDatabaseConnectPage;
class CImportCommonLastPage;
class CImportCommonMapPage;
class CTWScriptEdit;
class QButtonGroup;
class QLineEdit;
class QListWidget;
class QTableView;
class RecordSetModel;

// Page 2: one table, or the rows of an SQL query, and how many records at most.
class CDatabaseImportPage2 : public CNGWizardPage
{
    Q_OBJECT

public:
    static constexpr int MaximumRecordsLimit = 100000;

    explicit CDatabaseImportPage2(QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnWizardNext() override;

    // ">": the selected table becomes the chosen one when none is chosen yet. "<": unchosen.
    void chooseTable();
    void unchooseTable();

    QListWidget *availableTables() const { return m_available; }
    QListWidget *chosenTable() const { return m_chosen; }
    CTWScriptEdit *sql() const { return m_sql; }
    QLineEdit *maximumRecords() const { return m_maximum; }

private:
    QListWidget *m_available;
    QListWidget *m_chosen;
    CTWScriptEdit *m_sql;
    QLineEdit *m_maximum;
};

// Page 3: a preview of the rows, the record and root element names and how fields are mapped.
// The preview reads only the rows it shows.
class CDatabaseImportPage3 : public CNGWizardPage
{
    Q_OBJECT

public:
    explicit CDatabaseImportPage3(QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnWizardNext() override;

    QTableView *preview() const { return m_preview; }
    QLineEdit *recordName() const { return m_record; }
    QLineEdit *rootName() const { return m_root; }
    QButtonGroup *mapAs() const { return m_mapAs; }

private:
    RecordSetModel *m_rows;
    QTableView *m_preview;
    QLineEdit *m_record;
    QButtonGroup *m_mapAs;
    QLineEdit *m_root;
};

// Turns one database table, or the result of one query, into XML.
class CDatabaseImportWizard : public CNGWizard
{
    Q_OBJECT

public:
    CDatabaseImportWizard(const QString &caption, QWidget *parent, int startPage, CDBCatalogsConfig *catalogs);

    CDatabaseConnectPage *connectPage() const { return m_connect; }
    CDatabaseImportPage2 *page2() const { return m_page2; }
    CDatabaseImportPage3 *page3() const { return m_page3; }
    CImportCommonMapPage *mapPage() const { return m_mapPage; }
    CImportCommonLastPage *lastPage() const { return m_lastPage; }

private:
    CDatabaseConnectPage *m_connect;
    CDatabaseImportPage2 *m_page2;
    CDatabaseImportPage3 *m_page3;
    CImportCommonMapPage *m_mapPage;
    CImportCommonLastPage *m_lastPage;
};

// The main frame's entry. A start page after the connect page needs the caller's connection;
// without one "Error: Invalid database connection" is shown and -1 answered. Otherwise the
// result of the modal run.
int runDatabaseImportWizard(QWidget *parent, CDBCatalogsConfig *catalogs, ImportOutput output, int startPage = 0,
                            const db::ConnectionPtr &connection = {});
