#pragma once

#include "tools/newdoc/NewDocChoice.h"
#include "tools/wizard/NGWizard.h"

#include <QListWidget>

class QTimer;

class CFileEditCtrl;
class QComboBox;
class QLabel;

// An icon list whose double click moves the sheet on: Next on the first page, Finish on the
// last (which ends the sheet only when the page's checks pass).
class CDocListCtrl : public QListWidget
{
    Q_OBJECT

public:
    explicit CDocListCtrl(QWidget *parent = nullptr);
    int selectedRow() const;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// Page one: the kind of file.
class CDocPropertyPage1 : public CNGWizardPage
{
    Q_OBJECT

public:
    explicit CDocPropertyPage1(NewDocChoice &choice);
    CDocListCtrl *list() const { return m_list; }

    bool OnKillActive() override;

private:
    NewDocChoice &m_choice;
    CDocListCtrl *m_list;
};

// Page two: the starting document of that kind, and for an XML document generated from a DTD
// or a schema the file it comes from.
class CDocPropertyPage2 : public CNGWizardPage
{
    Q_OBJECT

public:
    explicit CDocPropertyPage2(NewDocChoice &choice);
    CDocListCtrl *list() const { return m_list; }
    CFileEditCtrl *fileField() const { return m_file; }
    QLabel *fileLabel() const { return m_label; }
    QComboBox *rootField() const { return m_root; }

    // Offers the elements a document of the chosen DTD or schema may start with, the likeliest
    // first; none (and the field hidden) for a file that cannot be read.
    void refreshRoots();

    void OnSetActive() override;
    bool OnWizardFinish() override;

private:
    void onItemClicked();
    void showFileField(int labelId);
    void hideFileField();
    // The message shown, the focus on the file field; false.
    bool refuseFile(int messageId);

    NewDocChoice &m_choice;
    CDocListCtrl *m_list;
    QLabel *m_label;
    CFileEditCtrl *m_file;
    QLabel *m_rootLabel;
    QComboBox *m_root;
    QTimer *m_rootTimer;
};

// File New's two-step sheet. It only collects the choice; the caller reads it after Finish.
class CDocPropertySheet : public CNGWizard
{
    Q_OBJECT

public:
    explicit CDocPropertySheet(QWidget *parent = nullptr);

    const NewDocChoice &choice() const { return m_choice; }
    CDocPropertyPage1 *page1() const { return m_page1; }
    CDocPropertyPage2 *page2() const { return m_page2; }

    // The labels the sheet offers for a kind's entries.
    static QStringList kindLabels();
    static QStringList entryLabels(int kind);

private:
    NewDocChoice m_choice;
    CDocPropertyPage1 *m_page1;
    CDocPropertyPage2 *m_page2;
};
