/*
 * Runs a sequence of pages in a dialog, with m_current as the index into both the page list and
 * the widget stack. Every page change goes through showPage, which sets default buttons and then
 * lets the page adjust them in OnSetActive. Going forward or finishing first asks the page's
 * hooks, and a false answer keeps it in place; going back asks nothing. Pages must be added before
 * start or exec.
 */
#include "tools/wizard/NGWizard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

CNGWizard::CNGWizard(const QString &caption, QWidget *parent, int startPage)
    : QDialog(parent)
    , m_title(caption)
    , m_stack(new QStackedWidget(this))
    , m_back(new QPushButton(tr("< &Back"), this))
    , m_next(new QPushButton(tr("&Next >"), this))
    , m_finish(new QPushButton(tr("Finish"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_startPage(startPage)
{
    setWindowTitle(caption);
    m_back->setObjectName(QStringLiteral("back"));
    m_next->setObjectName(QStringLiteral("next"));
    m_finish->setObjectName(QStringLiteral("finish"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {m_back, m_next, m_finish, m_cancel})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_stack, 1);
    layout->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, [this] { back(); });
    connect(m_next, &QPushButton::clicked, this, [this] { next(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { finish(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
}

CNGWizard::~CNGWizard()
{
    // Left to member destruction, which runs in reverse order of declaration, the connection
    // handle would go before the record set.
    closeRecordSetAndConnection();
}

void CNGWizard::setTitle(const QString &title)
{
    m_title = title;
    setWindowTitle(title);
}

void CNGWizard::AddPage(CNGWizardPage *page)
{
    // Until this is set, GetWizard gives null and the page's button calls do nothing.
    page->m_wizard = this;
    m_pages.append(page);
    m_stack->addWidget(page);
}

CNGWizardPage *CNGWizard::currentPage() const
{
    // value() gives null for an index out of range, such as the -1 before start.
    return m_pages.value(m_current);
}

void CNGWizard::closeRecordSetAndConnection()
{
    m_recordSet.reset();
    m_connection.reset();
}

void CNGWizard::setWizardButtons(int flags)
{
    // Back is refused on the first page even if the page asks for it.
    m_back->setEnabled(flags & BackButton && m_current > 0);
    m_next->setEnabled(flags & NextButton);
    m_finish->setEnabled(flags & FinishButton);
    // Finish takes Next's place on the page that offers it.
    m_next->setVisible(!(flags & FinishButton));
    m_finish->setVisible(flags & FinishButton);
}

// Changes only the named buttons and leaves visibility alone, unlike setWizardButtons, which sets
// the state of all three.
void CNGWizard::EnableButtons(int flags, bool enable)
{
    if (flags & BackButton)
        m_back->setEnabled(enable && m_current > 0);
    if (flags & NextButton)
        m_next->setEnabled(enable);
    if (flags & FinishButton)
        m_finish->setEnabled(enable);
}

bool CNGWizard::isButtonEnabled(ButtonFlag button) const
{
    switch (button) {
    case BackButton: return m_back->isEnabled();
    // isHidden tests for an explicit hide, so the answer also holds while the dialog is not yet on
    // screen, when isVisible would be false.
    case NextButton: return m_next->isEnabled() && !m_next->isHidden();
    case FinishButton: return m_finish->isEnabled() && !m_finish->isHidden();
    }
    return false;
}

void CNGWizard::start()
{
    // Does nothing once a page is current, so exec may follow an earlier start. A start page of 5
    // among 3 pages is clamped to index 2.
    if (m_current < 0 && !m_pages.isEmpty())
        showPage(qBound(0, m_startPage, int(m_pages.size()) - 1));
}

void CNGWizard::showPage(int index)
{
    // Must be set before the buttons, since setWizardButtons reads it to decide on Back.
    m_current = index;
    m_stack->setCurrentIndex(index);
    CNGWizardPage *page = m_pages.at(index);
    setWizardButtons(index + 1 < m_pages.size() ? BackButton | NextButton : BackButton | FinishButton);
    // Comes last so that the page's own button choice replaces the defaults.
    page->OnSetActive();
}

bool CNGWizard::back()
{
    if (m_current <= 0 || !m_back->isEnabled())
        return false;
    showPage(m_current - 1);
    return true;
}

bool CNGWizard::next()
{
    CNGWizardPage *page = currentPage();
    if (!page || m_current + 1 >= m_pages.size() || !isButtonEnabled(NextButton))
        return false;
    // OnKillActive runs first; if it refuses, OnWizardNext is not called, so its work is not done
    // for a page that stays.
    if (!page->OnKillActive() || !page->OnWizardNext())
        return false;
    showPage(m_current + 1);
    return true;
}

bool CNGWizard::finish()
{
    CNGWizardPage *page = currentPage();
    if (!page || !isButtonEnabled(FinishButton))
        return false;
    if (!page->OnKillActive() || !page->OnWizardFinish())
        return false;
    // Set before done, so that code reacting to the dialog's closing already sees isFinished as
    // true.
    m_finished = true;
    done(QDialog::Accepted);
    return true;
}

void CNGWizard::cancel()
{
    done(QDialog::Rejected);
}

// QDialog calls this for Escape and for closing the window, so both end like Cancel, with
// isFinished still false.
void CNGWizard::reject()
{
    done(QDialog::Rejected);
}

int CNGWizard::exec()
{
    // The page must be current before the modal loop begins, because QDialog::exec returns only
    // once the dialog closes.
    start();
    return QDialog::exec();
}

CNGWizardPage::CNGWizardPage(const QString &caption, QWidget *parent) : QWidget(parent)
{
    setWindowTitle(caption);
}

CNGWizard *CNGWizardPage::GetWizard() const
{
    return m_wizard;
}

void CNGWizardPage::EnableButtons(int flags, bool enable)
{
    // A page outside a wizard ignores the request.
    if (CNGWizard *wizard = GetWizard())
        wizard->EnableButtons(flags, enable);
}

void CNGWizardPage::SetWizardButtons(int flags)
{
    if (CNGWizard *wizard = GetWizard())
        wizard->setWizardButtons(flags);
}
