#pragma once

#include "tools/wizard/NGWizard.h"

class CImportCommonLastPage;
class CImportCommonMapPage;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

// Page 1: the workbook.
class CExcelImportPage1 : public CNGWizardPage
{
    Q_OBJECT

public:
    explicit CExcelImportPage1(QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;
    void browse();

    QLineEdit *path() const { return m_path; }
    bool m_newFile = false;

private:
    QLineEdit *m_path;
};

// Page 2: the sheet (with a preview), an optional cell range, the names and the mapping.
class CExcelImportPage2 : public CNGWizardPage
{
    Q_OBJECT

public:
    explicit CExcelImportPage2(CExcelImportPage1 *page1, QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnWizardNext() override;
    void sheetChanged(int index);

    QComboBox *sheets() const { return m_sheets; }
    QTableWidget *preview() const { return m_preview; }
    QLineEdit *firstCell() const { return m_first; }
    QLineEdit *lastCell() const { return m_last; }
    QLineEdit *rootName() const { return m_root; }
    QLineEdit *recordName() const { return m_record; }
    QButtonGroup *mapAs() const { return m_mapAs; }

private:
    void fillSheetList();
    void previewSheet(const QString &sheet);

    CExcelImportPage1 *m_page1;
    QComboBox *m_sheets;
    QLineEdit *m_first;
    QLineEdit *m_last;
    QCheckBox *m_header;
    QButtonGroup *m_mapAs;
    QLineEdit *m_root;
    QLineEdit *m_record;
    QTableWidget *m_preview;
    int m_lastPreviewed = 0;
};

// Turns one worksheet of a workbook (or a cell range of it) into XML.
class CExcelImportWizard : public CNGWizard
{
    Q_OBJECT

public:
    CExcelImportWizard(const QString &caption, QWidget *parent, int startPage);
    CExcelImportWizard(int captionId, QWidget *parent, int startPage);

    CExcelImportPage1 *page1() const { return m_page1; }
    CExcelImportPage2 *page2() const { return m_page2; }
    CImportCommonMapPage *mapPage() const { return m_mapPage; }
    CImportCommonLastPage *lastPage() const { return m_lastPage; }

    QString m_excelFilePath;

private:
    CExcelImportPage1 *m_page1;
    CExcelImportPage2 *m_page2;
    CImportCommonMapPage *m_mapPage;
    CImportCommonLastPage *m_lastPage;
};

// The main frame's entry: runs the wizard modally; the generated documents go to output.
int runExcelImportWizard(QWidget *parent, ImportOutput output);
