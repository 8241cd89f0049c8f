/*
 * Shows the preference pages as tabs of a modal dialog and moves values between them and one
 * record. A page is filled from m_record when its tab becomes current, and SaveTo later asks just
 * the filled pages to write back. ShowPreferences drives the whole cycle: build the sheet, run it,
 * save after OK, then notify the caller.
 */
#include "tools/preferences/LexaraPreferenceSht.h"

#include "platform/framework/StringTable.h"
#include "tools/dialogs/ModalRun.h"
#include "tools/preferences/LexaraPrefGeneralPg.h"
#include "tools/preferences/LexaraPrefImportTextPg.h"
#include "tools/preferences/LexaraPrefSrcViewPg.h"
#include "tools/preferences/LexaraPrefTreeViewPg.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

CLexaraPreferenceSht::CLexaraPreferenceSht(int captionId, const CLexaraPreferences &record, QWidget *parent,
                                           int firstPage)
    : CLexaraPreferenceSht(fw::StringTable::text(captionId), record, parent, firstPage)
{}

// The record is held by reference and read again as tabs are opened, so it must outlive the sheet.
// The order of m_pages gives the tab indexes and has to match the Page enum.
CLexaraPreferenceSht::CLexaraPreferenceSht(const QString &caption, const CLexaraPreferences &record, QWidget *parent,
                                           int firstPage)
    : QDialog(parent)
    , m_record(record)
    , m_tabs(new QTabWidget(this))
    , m_general(new CLexaraPrefGeneralPg(this))
    , m_treeView(new CLexaraPrefTreeViewPg(this))
    , m_sourceView(new CLexaraPrefSrcViewPg(this))
    , m_importText(new CLexaraPrefImportTextPg(this))
    , m_pages{m_general, m_treeView, m_sourceView, m_importText}
{
    setWindowTitle(caption);
    for (CLexaraPrefPage *page : std::as_const(m_pages))
        m_tabs->addTab(page, page->windowTitle());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The first page is filled by this direct call; the signal is connected afterwards, so it
    // serves later tab changes.
    setActivePage(firstPage);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CLexaraPreferenceSht::initializePage);
}

void CLexaraPreferenceSht::setActivePage(int index)
{
    m_tabs->setCurrentIndex(index);
    // Choosing the tab that is already current emits no signal, as with page 0 at the start, hence
    // the explicit call. The index is read back because the tab widget ignores one out of range.
    initializePage(m_tabs->currentIndex());
}

void CLexaraPreferenceSht::initializePage(int index)
{
    // value() gives null for an index outside the list, such as the -1 of a tab widget without a
    // current tab.
    if (CLexaraPrefPage *page = m_pages.value(index))
        page->OnInitDialog(m_record);
}

void CLexaraPreferenceSht::SaveTo(CLexaraPreferences &record) const
{
    for (const CLexaraPrefPage *page : m_pages) {
        // If the user saw General alone, the fields of the other three pages stay as they are in
        // the record.
        if (page->IsInitialized())
            page->SaveTo(record);
    }
}

bool ShowPreferences(QWidget *parent, CLexaraPreferences &record,
                     const std::function<void(const CLexaraPreferences &)> &applied)
{
    CLexaraPreferenceSht sheet(QStringLiteral("Preferences"), record, parent);
    // Leaving here on Cancel keeps the record untouched, since the pages hold the edits until
    // SaveTo.
    if (modal::run(sheet) != QDialog::Accepted)
        return false;
    sheet.SaveTo(record);
    // Calling an empty std::function would throw.
    if (applied)
        applied(record);
    return true;
}
