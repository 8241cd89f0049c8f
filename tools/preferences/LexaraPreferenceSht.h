#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class CLexaraPreferences;
class CLexaraPrefPage;
class CLexaraPrefGeneralPg;
class CLexaraPrefTreeViewPg;
class CLexaraPrefSrcViewPg;
class CLexaraPrefImportTextPg;
class QTabWidget;

// The preference sheet: General, Treeview, Sourceview and Import Text pages. A page takes its
// values from the record when it is first shown; the sheet itself writes nothing.
class CLexaraPreferenceSht : public QDialog
{
    Q_OBJECT

public:
    enum Page { GeneralPage, TreeViewPage, SourceViewPage, ImportTextPage };

    CLexaraPreferenceSht(int captionId, const CLexaraPreferences &record, QWidget *parent = nullptr,
                         int firstPage = GeneralPage);
    CLexaraPreferenceSht(const QString &caption, const CLexaraPreferences &record, QWidget *parent = nullptr,
                         int firstPage = GeneralPage);

    // Shows the page (its values come from the record the first time).
    void setActivePage(int index);
    // Copies the values of every page the user has seen into the record; the others would
    // give their construction values, not the user's.
    void SaveTo(CLexaraPreferences &record) const;

    CLexaraPrefGeneralPg *generalPage() const { return m_general; }
    CLexaraPrefTreeViewPg *treeViewPage() const { return m_treeView; }
    CLexaraPrefSrcViewPg *sourceViewPage() const { return m_sourceView; }
    CLexaraPrefImportTextPg *importTextPage() const { return m_importText; }

private:
    void initializePage(int index);

    const CLexaraPreferences &m_record;
    QTabWidget *m_tabs;
    CLexaraPrefGeneralPg *m_general;
    CLexaraPrefTreeViewPg *m_treeView;
    CLexaraPrefSrcViewPg *m_sourceView;
    CLexaraPrefImportTextPg *m_importText;
    QList<CLexaraPrefPage *> m_pages;
};

// Runs the sheet "Preferences" on its first page and, after OK, copies the pages' values into
// the record and calls applied with it (the shell shows or hides its bars); false after Cancel.
bool ShowPreferences(QWidget *parent, CLexaraPreferences &record,
                     const std::function<void(const CLexaraPreferences &)> &applied = {});
