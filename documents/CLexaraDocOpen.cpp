#include "documents/CLexaraDoc.h"

#include "documents/CompanionPath.h"
#include "documents/DoctypeDtd.h"
#include "documents/UnreadGrammar.h"
#include "documents/XmlDocumentServices.h"
#include "documents/XmlTabViews.h"
#include "platform/dom/MemoryLimit.h"
#include "platform/dom/Progress.h"
#include "platform/dtdparser/DTDDocument.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/LongWork.h"
#include "platform/framework/OpenGate.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"
#include "platform/framework/View.h"
#include "platform/framework/WaitCursor.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int IDS_EMPTY_FILE = 61505;
constexpr int IDS_INVALID_DOCUMENT = 61457;
constexpr int IDS_SCHEMA_MODIFIED = 61546;
constexpr int IDS_DTD_MODIFIED = 61547;
// Documents up to this size get an inferred DTD when they load.
constexpr qint64 kMaxInferenceLength = 100000;
// A load may always take this much, whatever the estimates say: small files vary widely.
constexpr qint64 MinimumLoadMemory = qint64(256) << 20;
// The tree of a document of small elements takes up to about this much per byte of its file,
// with the views' share; its text in the source view twice its size more.
constexpr qint64 MemoryPerFileByte = 16;

void showError(const QString &text)
{
    fw::Prompt::show(text, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
}

// Whether the file parses once validation is left out: then only its validity kept it out of
// the tree, and the user may open it there anyway.
bool isWellFormed(const QString &path)
{
    dom::DocumentPtr plain;
    HVXmlDom::CreateDOMDocument(plain);
    plain->setValidateOnParse(false);
    return plain->load(path);
}

QString invalidDocumentText(bool onlyInvalid)
{
    QString text = fw::StringTable::text(IDS_INVALID_DOCUMENT);
    if (onlyInvalid)
        text += QCoreApplication::translate("CLexaraDoc",
                                            "\n\nThe document is well formed. To open it in the tree as it is, clear "
                                            "\"Validate document while loading\" in the preferences (General).");
    return text;
}

} // namespace

bool CLexaraDoc::onOpenDocument(const QString &path)
{
    const QFileInfo info(path);
    QFile file(path);
    QString reason;
    if (!info.exists())
        reason = QCoreApplication::translate("CLexaraDoc", "it does not exist");
    else if (!info.isFile())
        reason = QCoreApplication::translate("CLexaraDoc", "it is not a file");
    else if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    if (!reason.isEmpty()) {
        showError(QCoreApplication::translate("CLexaraDoc", "Cannot open the file %1: %2").arg(path, reason));
        return false;
    }
    m_nFileLength = file.size();
    file.close();
    if (m_nFileLength < 1) {
        fw::Prompt::show(IDS_EMPTY_FILE);
        return false;
    }
    deleteContents();
    // The file's encoding and line ends now; its text only when the DOM cannot stand for it:
    // the source view writes its text from the DOM when it is shown.
    QString error;
    {
        fw::LongWork work(fw::StringTable::text(fw::str::LoadingDocument));
        if (!buffer().loadFormatFromFile(path, &error, work.callback())) {
            showError(error);
            return false;
        }
    }
    if ((LoadXml(path) < 0 || !isDomWhole()) && !tc::TextDocument::onOpenDocument(path))
        return false;
    SetDocumentKindFromPath(path);
    return true;
}

qint64 CLexaraDoc::memoryToOpen(qint64 fileBytes) const
{
    return MemoryPerFileByte * fileBytes;
}

void CLexaraDoc::ShowLoadErrorInSource()
{
    if (!m_pWindow || isDomWhole() || m_nLoadErrorLine < 0)
        return;
    m_pWindow->ActivateTab(SourceViewTab);
    m_pWindow->GoToErrorLine(m_nLoadErrorLine, m_nLoadErrorPos);
}

bool CLexaraDoc::isDomWhole() const
{
    return hasDocumentElement() && !HVXmlDom::HasParseErrors(m_spDom);
}

long CLexaraDoc::LoadXml(const QString &path)
{
    fw::WaitCursor wait;
    long status = 0;
    fw::guarded([&] {
        InitTabBuffers();
        status = loadFileIntoDom(path);
        if (status < 0)
            return;
        // The document's own DTD answers what its elements may hold, where the parser reads it.
        m_dtdSources.setDtdDocument(parseDoctypeDtd(m_spDom, path));
        if (m_nFileLength <= kMaxInferenceLength && !HVUtil::IsXSDFile(path))
            InferDtd();
        if (currentPreferences().m_bValidateOnLoad)
            TakeNamedSchema(path);
        SetDocumentKindFromPath(path);
    });
    return status;
}

long CLexaraDoc::loadFileIntoDom(const QString &path)
{
    // A fresh DOM: the document's own (and every node the views hold) stays whole until the
    // new one has loaded.
    dom::DocumentPtr fresh;
    long status = HVXmlDom::CreateDOMDocument(fresh);
    fresh->setValidateOnParse(currentPreferences().m_bValidateOnLoad);
    int line = -1;
    int linePos = -1;
    QString message;
    bool onlyInvalid = false;
    {
        fw::LongWork work(fw::StringTable::text(fw::str::LoadingDocument));
        const dom::ProgressListener progress(work.callback());
        // What the open said it would take, or the memory free when that is more: the load
        // stops before it takes the computer's last memory.
        const dom::MemoryLimit limit(
            std::max({memoryToOpen(m_nFileLength), fw::OpenGate::freeMemory(), MinimumLoadMemory}));
        status = HVXmlDom::LoadDocumentSync(fresh, path, line, linePos, message);
        onlyInvalid = (line >= 0 || linePos >= 0) && fresh->validateOnParse() && isWellFormed(path);
    }
    m_nLoadErrorLine = line;
    m_nLoadErrorPos = linePos;
    if (line >= 0 || linePos >= 0) {
        fw::Prompt::show(message);
        fw::Prompt::show(invalidDocumentText(onlyInvalid));
        // A document that does not parse opens with its text only; one already open keeps
        // the DOM it had.
        if (!m_spDom)
            m_spDom = fresh;
        return status < 0 ? status : E_FAIL;
    }
    if (status < 0)
        return status;
    if (fresh->validateOnParse() && !fresh->unreadGrammar().isEmpty())
        warnUnreadGrammar(UnreadGrammarAt::Open, fresh->unreadGrammar());
    if (m_pWindow)
        m_pWindow->ClearTree();
    m_spDom = fresh;
    // The tree fills itself at its next activation.
    m_bContentChanged = true;
    return status;
}

void CLexaraDoc::InferDtd()
{
    fw::guarded([&] {
        dom::DocumentPtr description;
        QString text;
        if (XmlDocumentServices::instance().GenerateDtd(m_spDom, description, text, true)) {
            m_dtdSources.setDtdDom(description);
            m_strDtdText = text;
        }
    });
}

void CLexaraDoc::SetDocumentKindFromPath(const QString &path)
{
    int kind = XmlDocKindXml;
    if (HVUtil::IsXSDFile(path))
        kind = XmlDocKindXsd;
    else if (HVUtil::IsXDRFile(path))
        kind = XmlDocKindXdr;
    else if (HVUtil::IsXSLFile(path))
        kind = XmlDocKindXsl;
    SetDocumentKind(kind);
}

void CLexaraDoc::SetDocumentKind(int kind)
{
    m_nDocKind = kind;
    LoadMenuModel();
    // A schema document has no schema tab of its own.
    if ((kind == XmlDocKindXsd || kind == XmlDocKindXdr) && m_pWindow)
        m_pWindow->ShowTab(SchemaViewTab, false);
}

bool CLexaraDoc::onNewDocument()
{
    if (!tc::TextDocument::onNewDocument())
        return false;
    fw::guarded([&] {
        InitTabBuffers();
        HVXmlDom::CreateDOMDocument(m_spDom);
        m_spDom->setPreserveWhiteSpace(true);
        if (HVXmlDom::AddVersionPI(m_spDom) >= 0)
            setModifiedFlag(true);
    });
    return true;
}

bool CLexaraDoc::doReload()
{
    // The file as it is now, sized before it is read again.
    if (pathName().isEmpty() || !fw::OpenGate::mayOpen(*this, pathName()))
        return false;
    m_nFileLength = QFileInfo(pathName()).size();
    if (LoadXml(pathName()) < 0)
        return false;
    // The user agreed to lose the edits of the tab that is left.
    if (m_pWindow)
        m_pWindow->ActivateTabDiscarding(TreeViewTab);
    setModifiedFlag(false);
    m_bContentChanged = true;
    rebuildTree();
    // The text is written anew from the reloaded DOM when the source view is next shown.
    m_bContentChanged = true;
    return true;
}

bool CLexaraDoc::saveModified()
{
    // The tabs' own texts have questions of their own (queryClose).
    if (!m_bOwnContentModified)
        return true;
    return tc::TextDocument::saveModified();
}

bool CLexaraDoc::queryClose()
{
    return saveModified() && QueryCloseTabs();
}

bool CLexaraDoc::QueryCloseTabs()
{
    return saveModifiedTab(m_schemaBuffer, IDS_SCHEMA_MODIFIED, m_strSchemaFile)
           && saveModifiedTab(m_dtdBuffer, IDS_DTD_MODIFIED, GetDtdPath());
}

bool CLexaraDoc::saveModifiedTab(CLexaraTextBuffer &tabBuffer, int questionId, const QString &path)
{
    // The tab's view asks when there is one; it knows where its text belongs.
    for (fw::View *view : views()) {
        if (auto *tabView = dynamic_cast<XmlTabTextView *>(view); tabView && tabView->IsViewOf(tabBuffer))
            return tabView->SaveModified();
    }
    if (!tabBuffer.isModified())
        return true;
    switch (fw::Prompt::show(questionId, fw::Prompt::Buttons::YesNoCancel, fw::Prompt::Icon::Question)) {
    case fw::Prompt::Answer::No: return true;
    case fw::Prompt::Answer::Yes: break;
    default: return false;
    }
    // Never a file named by an address: the user picks a local one.
    QString target = isAddress(path) ? QString() : path;
    if (target.isEmpty())
        target = fw::FileDialogs::saveFile(QString(), QFileInfo(path).fileName(), QString());
    if (target.isEmpty())
        return false;
    QString error;
    if (!tabBuffer.saveToFile(target, std::nullopt, true, &error)) {
        showError(error);
        return false;
    }
    return true;
}
