#include "documents/CLexaraDoc.h"

#include "documents/ReadOnlyFile.h"
#include "platform/dom/Progress.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/LongWork.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr int IDS_READONLY_FILE = 153;
constexpr int IDS_SAVE_INVALID = 61462;

// The error, when known, follows the question: the user decides knowing what is wrong.
bool askSaveInvalid(const QString &error = QString())
{
    QString question = fw::StringTable::text(IDS_SAVE_INVALID);
    if (!error.isEmpty())
        question += QStringLiteral("\n\n") + error;
    return fw::Prompt::show(question, fw::Prompt::Buttons::YesNo, fw::Prompt::Icon::Question)
           == fw::Prompt::Answer::Yes;
}

struct SaveKind
{
    int kind;
    const char *filter;
    const char *extension;
};

const SaveKind &saveKindOf(int kind)
{
    static const SaveKind kinds[] = {
        {XmlDocKindXsd, "XSD Files (*.xsd)|*.xsd|", ".xsd"},
        {XmlDocKindXdr, "XDR Files (*.xdr)|*.xdr|", ".xdr"},
        {XmlDocKindXsl, "XSLT Files (*.xslt)|*.xslt|", ".xslt"},
        {XmlDocKindXml, "XML Files (*.xml)|*.xml|", ".xml"},
    };
    for (const SaveKind &entry : kinds) {
        if (entry.kind == kind)
            return entry;
    }
    return kinds[3];
}

// A name a file can carry everywhere: no folder separators and none of the characters other
// systems refuse (a root element's namespace prefix brings a ':').
bool isPortableFileName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    return !name.isEmpty() && std::none_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
}

} // namespace

bool CLexaraDoc::doFileSave()
{
    OnFileSave();
    return !m_bOwnContentModified;
}

void CLexaraDoc::OnFileSave()
{
    const bool readOnly = isReadOnlyFile(pathName());
    if (pathName().isEmpty() || isPathProposed() || !QFileInfo::exists(pathName()) || readOnly) {
        if (readOnly)
            fw::Prompt::show(IDS_READONLY_FILE);
        OnFileSaveAs();
        return;
    }
    doSave(pathName(), false);
}

void CLexaraDoc::SaveForSaveAll()
{
    OnFileSave();
}

void CLexaraDoc::OnFileSaveAs()
{
    if (!m_spDom)
        return;
    const SaveKind &kind = saveKindOf(m_nDocKind);
    const QString filter = QString::fromLatin1(kind.filter);
    QString proposed = GetRootElementName() + QLatin1String(kind.extension);
    // A root name that cannot name a file: the title, without its modified marker.
    if (!isPortableFileName(proposed))
        proposed = displayName();
    proposed = isPathProposed() ? pathName() : GetDocumentFolder() + proposed;
    const QString target = fw::FileDialogs::saveFile(QString(), proposed, filter);
    if (!target.isEmpty())
        doSave(target, true);
}

bool CLexaraDoc::onSaveDocument(const QString &path)
{
    if (!isModified() && path == pathName())
        return true;
    return SaveXml(path);
}

bool CLexaraDoc::SaveXml(const QString &path)
{
    // A copy written and read back to check it, then the file written: three passes of about
    // the file's size.
    fw::LongWork work(fw::StringTable::text(fw::str::SavingDocument), 3 * m_nFileLength);
    const dom::ProgressListener progress(work.callback());
    return fw::guarded([&] { return isSourceCurrent() ? saveFromSource(path) : saveFromDom(path); }, false);
}

bool CLexaraDoc::isSourceCurrent() const
{
    // A text as it was written from the DOM holds nothing the DOM lacks: the DOM is saved,
    // in the layout the file had.
    return (m_nActiveView == SourceViewTab && m_bContentChanged) || (!hasDocumentElement() && !buffer().isEmpty());
}

bool CLexaraDoc::writeCopy(const QString &path)
{
    if (isSourceCurrent())
        return tc::TextDocument::writeCopy(path);
    if (m_pWindow)
        m_pWindow->CommitNodeChanges();
    return fw::guarded([&] { return writeDom(path); }, false);
}

bool CLexaraDoc::saveFromSource(const QString &path)
{
    int line = -1;
    int linePos = -1;
    ParseSourceText(line, linePos, currentPreferences().m_bValidateOnLoad);
    if (line >= 0 || linePos >= 0) {
        if (!askSaveInvalid()) {
            if (m_pWindow)
                m_pWindow->GoToErrorLine(line, linePos);
            return false;
        }
        return saveRawText(path);
    }
    if (!writeDom(path))
        return false;
    buffer().setModified(false);
    setModifiedFlag(false);
    return true;
}

bool CLexaraDoc::saveRawText(const QString &path)
{
    QString error;
    if (!buffer().saveToFile(path, std::nullopt, true, &error)) {
        fw::Prompt::show(error, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
        return false;
    }
    setModifiedFlag(false);
    return true;
}

bool CLexaraDoc::saveFromDom(const QString &path)
{
    if (m_pWindow)
        m_pWindow->CommitNodeChanges();
    int line = -1;
    int linePos = -1;
    QString error;
    if (!validateDomCopy(line, linePos, error) && !askSaveInvalid(error))
        return false;
    if (!writeDom(path))
        return false;
    setModifiedFlag(false);
    return true;
}

bool CLexaraDoc::validateDomCopy(int &line, int &linePos, QString &error)
{
    m_spDom->setValidateOnParse(currentPreferences().m_bValidateOnLoad);
    HVXmlDom::ValidateByPersistAndLoad(m_spDom, line, linePos, error);
    return line < 0 && linePos < 0;
}

bool CLexaraDoc::writeDom(const QString &path)
{
    // A text shown with its long lines cut is not the file's: nothing read from it is written.
    if (buffer().isShownCut()) {
        fw::Prompt::show(QCoreApplication::translate("CLexaraDoc",
                                                     "The document is shown with its longest lines cut; nothing was "
                                                     "saved, so that no file loses what is not shown."),
                         fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
        return false;
    }
    // A DOM without a document element holds nothing of the user's file: never write it.
    if (!hasDocumentElement()) {
        fw::Prompt::show(QCoreApplication::translate("CLexaraDoc",
                                                     "The document has no root element; nothing was saved. Edit the "
                                                     "document in Sourceview"),
                         fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
        return false;
    }
    HVXmlDom::SaveDocument(m_spDom, path);
    return true;
}

QString CLexaraDoc::GetRootElementName() const
{
    if (!m_spDom)
        return {};
    const dom::ElementPtr root = m_spDom->documentElement();
    return root ? root->nodeName() : QString();
}
