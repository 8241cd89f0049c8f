/*
 * Asks for a web address, downloads the document behind it and hands the parsed DOM to the
 * caller's callback. OK first runs checks that leave the dialog open when they refuse the address,
 * then the load, after which the dialog closes whatever the outcome. The history is held by
 * reference, so the caller's list must outlive the dialog, and it is rewritten only once the
 * callback has returned.
 */
#include "tools/openurl/OpenURLDlg.h"

#include "documents/UnreadGrammar.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StatusText.h"
#include "platform/framework/StringTable.h"
#include "platform/framework/WaitCursor.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "tools/dialogs/ModalRun.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {

// A document of the web is read whole into memory: bounded in size and time.
constexpr net::FetchLimits kWebLimits{64 * 1024 * 1024, 30, 120};
constexpr int StringMissingProtocol = 61464;
const QString kDtdRefused = QStringLiteral("DTD as URL cannot be opened");

// Only web addresses with a host: a file or other address that merely holds "http" is refused.
bool isWebAddress(const QString &text)
{
    // Strict parsing rejects an address with characters that tolerant parsing would repair, such
    // as a blank in the middle.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && net::isHttpUrl(text) && !url.host().isEmpty();
}

} // namespace

COpenURLDlg::COpenURLDlg(QStringList &history, OpenDom openDom, QWidget *parent)
    : QDialog(parent)
    , m_history(history)
    , m_openDom(std::move(openDom))
    , m_limits(kWebLimits)
    , m_address(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Open URL"));
    m_address->setEditable(true);
    // Enter in the field must not add its text to the list; accept() does that once the address
    // has passed the check.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setMinimumContentsLength(48);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Open URL :"), m_address);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COpenURLDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The list is sorted as the history is shown; a new address goes first until then.
    QStringList sorted = history;
    sorted.sort(Qt::CaseInsensitive);
    m_address->addItems(sorted);
    // Filling an empty combo box selects its first entry; this clears the choice so that the field
    // starts empty.
    m_address->setCurrentIndex(-1);
    connect(m_address, &QComboBox::editTextChanged, this, &COpenURLDlg::updateOkState);
    connect(m_address, &QComboBox::currentIndexChanged, this, &COpenURLDlg::updateOkState);
    // The signals were connected after the list was filled, so the first state is set by hand.
    updateOkState();
}

QString COpenURLDlg::typedAddress() const
{
    // Blanks around a pasted address are no part of it.
    return m_address->currentText().trimmed();
}

void COpenURLDlg::updateOkState()
{
    m_ok->setEnabled(!typedAddress().isEmpty() || m_address->currentIndex() >= 0);
}

void COpenURLDlg::accept()
{
    const QString url = typedAddress();
    if (url.isEmpty())
        return;
    if (!isWebAddress(url)) {
        fw::Prompt::show(StringMissingProtocol);
        return;
    }
    // The match ignores case, so an address differing only in case from a listed one is not added.
    // This comes before the DTD check and the load, so a refused or failed address stays in the
    // list but does not reach the history.
    if (m_address->findText(url, Qt::MatchFixedString) < 0)
        m_address->insertItem(0, url);
    if (HVUtil::IsDTDFile(url)) {
        fw::Prompt::show(kDtdRefused);
        return;
    }
    load(url);
    // A failed load has shown its error; the dialog closes all the same.
    QDialog::accept();
}

void COpenURLDlg::load(const QString &url)
{
    fw::guarded([&] {
        dom::DocumentPtr document;
        HVXmlDom::CreateDOMDocument(document);
        // Has to be set before loadBytes(), which parses with it.
        document->setValidateOnParse(currentPreferences().m_bValidateOnLoad);
        fw::StatusText::show(fw::str::LoadingDocument);
        const fw::WaitCursor wait;
        const net::FetchResult fetched = net::fetchUrl(url, m_limits);
        // Throwing leaves the lambda before the callback and the history update.
        if (!fetched.ok)
            throw HVXException(fetched.error);
        document->loadBytes(fetched.data, url);
        int line = -1;
        int linePos = -1;
        QString message;
        if (!HVXmlDom::CheckLoad(document, line, linePos, message))
            throw HVXException(message);
        // Only a warning: the document is opened all the same.
        if (document->validateOnParse() && !document->unreadGrammar().isEmpty())
            warnUnreadGrammar(UnreadGrammarAt::Open, document->unreadGrammar());
        m_openDom(document, url);
        m_history.clear();
        for (int index = 0; index < m_address->count(); ++index)
            m_history.append(m_address->itemText(index));
    });
    // Runs after success and failure alike, so the loading text does not stay behind.
    fw::StatusText::showIdle();
}

void RunOpenUrlDialog(QWidget *parent, QStringList &history, const COpenURLDlg::OpenDom &openDom)
{
    COpenURLDlg dialog(history, openDom, parent);
    modal::run(dialog);
}
