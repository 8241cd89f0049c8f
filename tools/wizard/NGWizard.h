#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/dom/Dom.h"
#include "tools/wizard/ImportOutput.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QStackedWidget;
class CNGWizardPage;

// The sheet every import and export wizard is built on: a dialog that shows one page at a time
// and carries what the pages of one wizard share (the connection, the record set being
// imported, the names and the documents made from it).
//
// QWizard is not used: it runs a page's set-up only going forward, resets fields on Back,
// cannot go Back before its start page and cannot offer Finish on a page that has a successor
// or turn Finish off on a last page. The pages here get a hook each time they become current,
// and set their own buttons.
class CNGWizard : public QDialog
{
    Q_OBJECT

public:
    // Button flags of setWizardButtons and EnableButtons.
    enum ButtonFlag { BackButton = 1, NextButton = 2, FinishButton = 4 };

    CNGWizard(const QString &caption, QWidget *parent, int startPage);
    ~CNGWizard() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    void AddPage(CNGWizardPage *page);
    int pageCount() const { return int(m_pages.size()); }
    CNGWizardPage *page(int index) const { return m_pages.value(index); }
    CNGWizardPage *currentPage() const;
    int currentIndex() const { return m_current; }

    virtual db::ConnectionPtr GetConnection() const { return m_connection; }
    void SetConnection(const db::ConnectionPtr &connection) { m_connection = connection; }
    // Drops the record set, then the connection (a connection closes with its last handle).
    void closeRecordSetAndConnection();

    const ImportOutput &output() const { return m_output; }
    void setOutput(ImportOutput output) { m_output = std::move(output); }

    void setWizardButtons(int flags);
    void EnableButtons(int flags, bool enable);
    bool isButtonEnabled(ButtonFlag button) const;

    // Shows the start page (the modal run and the tests begin here).
    void start();
    // The buttons' work, also driven by tests: each answers whether the page changed or the
    // sheet closed.
    bool back();
    bool next();
    bool finish();
    void cancel();
    bool isFinished() const { return m_finished; }

    int exec() override;

    // Shared state of the pages.
    db::RecordSetPtr m_recordSet;
    QString m_recordName;
    bool m_mapFieldsAsElements = true;
    QString m_rootName;
    QString m_outputName = QStringLiteral("RecordSet");
    dom::DocumentPtr m_fieldMap;
    dom::DocumentPtr m_xmlDocument;
    dom::DocumentPtr m_xsdDocument;
    dom::DocumentPtr m_xslDocument;

protected:
    void reject() override;
    QString m_title;

private:
    void showPage(int index);

    db::ConnectionPtr m_connection;
    ImportOutput m_output;
    QList<CNGWizardPage *> m_pages;
    QStackedWidget *m_stack;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_finish;
    QPushButton *m_cancel;
    int m_startPage;
    int m_current = -1;
    bool m_finished = false;
};

// The base of every wizard page: access to its sheet and the common hooks.
class CNGWizardPage : public QWidget
{
    Q_OBJECT

public:
    explicit CNGWizardPage(const QString &caption, QWidget *parent = nullptr);

    // The sheet the page sits in; null when the page is in no wizard sheet.
    CNGWizard *GetWizard() const;
    void EnableButtons(int flags, bool enable);
    void SetWizardButtons(int flags);

    // Each time the page becomes current.
    virtual void OnSetActive() {}
    // Leaving forward (Next, and Finish): false keeps the page.
    virtual bool OnKillActive() { return true; }
    virtual bool OnWizardNext() { return true; }
    // False keeps the wizard open.
    virtual bool OnWizardFinish() { return true; }

private:
    friend class CNGWizard;
    CNGWizard *m_wizard = nullptr;
};
