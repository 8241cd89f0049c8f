#pragma once

#include "tools/database/ExportDocument.h"
#include "tools/wizard/NGWizard.h"
#include "xmlutil/data/MapRecordSet.h"
#include "xmlutil/generators/ExportColumnTypes.h"

#include <QMap>
#include <QSet>

class CDBCatalogsConfig;
class CDatabaseConnectPage;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The options page: the element the export starts from and how deep it goes, the key column,
// and for the bulk load of the first server kind the mapping schema and the table choice.
class CDatabaseExportPage2 : public CNGWizardPage
{
    Q_OBJECT

public:
    explicit CDatabaseExportPage2(QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;
    void browseSchema();

    QComboBox *startElement() const { return m_start; }
    QLineEdit *levels() const { return m_levels; }
    QButtonGroup *usePrimaryKey() const { return m_usePrimaryKey; }
    QLineEdit *keyColumn() const { return m_keyColumn; }
    QButtonGroup *tableUpdate() const { return m_tableUpdate; }
    QLineEdit *schemaFile() const { return m_schema; }

private:
    bool bulkLoad();
    bool collectElements(const QString &start, int levels);

    QComboBox *m_start;
    QLineEdit *m_levels;
    QButtonGroup *m_usePrimaryKey;
    QLineEdit *m_keyColumn;
    QButtonGroup *m_tableUpdate;
    QLineEdit *m_schema;
    QPushButton *m_schemaButton;
};

// A table the export writes, with its columns and the ancestor-key columns among them.
struct ExportTable
{
    QString name;
    QStringList columns;
    QStringList ancestors;
};

// The table page: one table per chosen element, filled from the document inside a
// transaction, one table shown at a time. Finish commits.
class CDatabaseExportPage3 : public CNGWizardPage
{
    Q_OBJECT

public:
    explicit CDatabaseExportPage3(QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnWizardFinish() override;
    // What a click on either check box does.
    void fieldChoiceChanged();
    void showTable();

    QCheckBox *fromElements() const { return m_fromElements; }
    QCheckBox *fromAttributes() const { return m_fromAttributes; }
    QComboBox *tables() const { return m_tables; }
    QTableWidget *rows() const { return m_rows; }

private:
    bool prepare();
    bool fill();
    bool buildTables();
    QList<ExportTable> plannedTables(const QStringList &elements) const;
    // What an export into the tables would leave out, each said in a few words.
    QStringList lostValues(const QList<ExportTable> &tables) const;
    // The fewest levels from the start element whose tables keep every value; -1 when none does.
    int levelsKeepingEveryValue() const;
    bool keepsEveryValue(const QList<ExportTable> &tables) const;
    // The types of the tables' columns that are not short text.
    exportcolumns::ColumnTypes columnTypes(const QList<ExportTable> &tables) const;
    bool walkDocument();
    // "3 rows into 'Order', 6 rows into 'Item'", in the tables' order.
    QString rowsPerTable() const;

    QCheckBox *m_fromElements;
    QCheckBox *m_fromAttributes;
    QComboBox *m_tables;
    QTableWidget *m_rows;
};

// Writes the content of an XML document into database tables: through the bulk loader with a
// mapping schema for the first server kind, else one table per chosen element.
class CDatabaseExportWizard : public CNGWizard
{
    Q_OBJECT

public:
    CDatabaseExportWizard(const QString &caption, ExportDocument document, QWidget *parent, int startPage,
                          CDBCatalogsConfig *catalogs);
    ~CDatabaseExportWizard() override;

    CDatabaseConnectPage *connectPage() const { return m_connect; }
    CDatabaseExportPage2 *page2() const { return m_page2; }
    CDatabaseExportPage3 *page3() const { return m_page3; }

    // A transaction on the connection; each does nothing without a connection.
    void beginTransaction();
    void rollbackTransaction();
    // Writes what the tables' writers still hold, then commits.
    void commitTransaction();
    // Rows the tables' writers have written so far.
    qsizetype rowsWritten() const;
    bool isTransactionOpen() const { return m_transactionOpen; }
    // Fresh writers and counters for every table of the map (the tables stay as they are).
    void renewTableWriters();

    ExportDocument m_document;
    QStringList m_dtdElementNames;
    QString m_startElement;
    int m_levels = 0;
    QStringList m_exportElements;
    QString m_keyColumn;
    MapRecordSet m_tables;
    QMap<QString, QStringList> m_ancestorKeys; // per table
    QSet<QString> m_madeTables;                // by this run, so a later showing may make them anew

private:
    CDatabaseConnectPage *m_connect;
    CDatabaseExportPage2 *m_page2;
    CDatabaseExportPage3 *m_page3;
    bool m_transactionOpen = false;
};

// The XML document's entry: without a document "Cannot continue since there is no active XML
// document " is shown and -1 answered; otherwise the result of the modal run.
int runDatabaseExportWizard(QWidget *parent, const ExportDocument *document, CDBCatalogsConfig *catalogs);
