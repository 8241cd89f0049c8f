#pragma once

#include "tools/wizard/DelimiterChoice.h"
#include "tools/wizard/NGWizard.h"

class CLexaraPreferences;
class CImportCommonLastPage;
class CImportCommonMapPage;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QTableWidget;

// Page 1: the text file, its delimiter and whether its first row names the fields.
class CTextImportPage1 : public CNGWizardPage
{
    Q_OBJECT

public:
    using Delimiter = DelimiterChoice::Delimiter;
    using enum DelimiterChoice::Delimiter;

    explicit CTextImportPage1(const CLexaraPreferences &preferences, QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;

    virtual QString GetDelimiter() const;
    void SetDelimiterChar(QChar delimiter);
    void chooseDelimiter(Delimiter choice);
    void browse();

    QLineEdit *path() const { return m_path; }
    QLineEdit *otherDelimiter() const { return m_delimiters->otherDelimiter(); }
    QCheckBox *headerInFirstRow() const { return m_header; }
    Delimiter delimiterChoice() const;

private:
    QLineEdit *m_path;
    DelimiterChoice *m_delimiters;
    QCheckBox *m_header;
};

// Page 2: a preview of the first records, the names and how fields are mapped.
class CTextImportPage2 : public CNGWizardPage
{
    Q_OBJECT

public:
    static constexpr int PreviewRows = 25;

    explicit CTextImportPage2(const CLexaraPreferences &preferences, QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnWizardNext() override;

    QTableWidget *preview() const { return m_preview; }
    QLineEdit *recordsShown() const { return m_recordsShown; }
    QLineEdit *rootName() const { return m_root; }
    QLineEdit *recordName() const { return m_record; }
    QButtonGroup *mapAs() const { return m_mapAs; }
    QButtonGroup *removeQuotes() const { return m_removeQuotes; }

private:
    void refreshPreview();

    QButtonGroup *m_removeQuotes;
    QButtonGroup *m_mapAs;
    QLineEdit *m_recordsShown;
    QTableWidget *m_preview;
    QLineEdit *m_root;
    QLineEdit *m_record;
};

// Turns a delimited text file into XML: file and delimiter, preview and names, then the common
// map and last pages.
class CTextImportWizard : public CNGWizard
{
    Q_OBJECT

public:
    CTextImportWizard(const QString &caption, QWidget *parent, int startPage, const CLexaraPreferences &preferences);
    CTextImportWizard(int captionId, QWidget *parent, int startPage, const CLexaraPreferences &preferences);

    CTextImportPage1 *page1() const { return m_page1; }
    CTextImportPage2 *page2() const { return m_page2; }
    CImportCommonMapPage *mapPage() const { return m_mapPage; }
    CImportCommonLastPage *lastPage() const { return m_lastPage; }

    QString m_fileName;
    QString m_folder;
    int m_removeQuotes = -1;
    bool m_firstRowHasNames = false;

private:
    CTextImportPage1 *m_page1;
    CTextImportPage2 *m_page2;
    CImportCommonMapPage *m_mapPage;
    CImportCommonLastPage *m_lastPage;
};

// The main frame's entry: runs the wizard modally; the generated documents go to output.
int runTextImportWizard(QWidget *parent, const CLexaraPreferences &preferences, ImportOutput output);
