/*
 * Runs the DTD tab on a text buffer that belongs to the document. LoadDTDText is the central step,
 * reached through refresh and through updates from other views: it first reads the named file if
 * the buffer is empty, then lets a pending generated DTD replace the text. savePath and
 * proposedPath both build on localDtdPath, which yields nothing for an address.
 */
#include "views/dtd/CDTDView.h"

#include "documents/CLexaraDoc.h"
#include "documents/CompanionPath.h"
#include "documents/DtdSaved.h"
#include "documents/XmlDocumentCommandIds.h"
#include "platform/framework/DocManager.h"
#include "views/DtdLineParser.h"

#include <QDir>
#include <QRegularExpression>

namespace {

constexpr int IDS_DTD_MODIFIED = 61547;

// The tree's insert commands (Element, Child Element and the node kinds) mean nothing here.
constexpr fw::CommandId kTreeInserts[] = {32817, 32818, 32819, 32820, 32821, 32851, 32852};

bool isInside(const QString &path, const QString &folder)
{
    // Canonical paths have symbolic links and ".." resolved, and are empty for a folder that does
    // not exist. The file's parent is resolved and not the file, so a DTD that is yet to be
    // written can be judged too.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalParent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    // The added slash keeps a file in /docs/ab from counting as inside /docs/a, while one in
    // /docs/a/sub does count.
    return !canonicalFolder.isEmpty()
           && (canonicalParent == canonicalFolder || canonicalParent.startsWith(canonicalFolder + QLatin1Char('/')));
}

} // namespace

CDTDView::CDTDView(QWidget *parent)
    : TabTextView({DTDViewTab, "DTDView", IDS_DTD_MODIFIED, "DTD Files (*.dtd)|*.dtd|"}, parent)
{
    for (fw::CommandId id : kTreeInserts) {
        addCommand(id, [] {});
        addUpdate(id, [](fw::CommandState &state) { state.enabled = false; });
    }
}

CLexaraTextBuffer *CDTDView::LocateTextBuffer() const
{
    CLexaraDoc *doc = GetDocument();
    return doc ? &doc->GetDtdBuffer() : nullptr;
}

QList<TabTextView::MenuItem> CDTDView::contextMenuItems() const
{
    QList<MenuItem> items{{app::cmd::GenerateDtd, QT_TR_NOOP("Generate &DTD\tCtrl+J")}};
    // An empty text has nothing to save.
    if (length() > 0)
        items.append({fw::cmd::FileSaveAs, QT_TR_NOOP("Save &As...")});
    return items;
}

std::shared_ptr<const tc::LineParser> CDTDView::lineParser() const
{
    return dtdLineParser();
}

QString CDTDView::localDtdPath() const
{
    CLexaraDoc *doc = GetDocument();
    const QString path = doc ? doc->GetDtdSourcePath() : QString();
    return isAddress(path) ? QString() : path;
}

QString CDTDView::savePath() const
{
    // The DOCTYPE comes with the document: Save writes without asking only beside it.
    CLexaraDoc *doc = GetDocument();
    const QString path = localDtdPath();
    return doc && !path.isEmpty() && isInside(path, doc->GetDocumentFolder()) ? path : QString();
}

QString CDTDView::proposedPath() const
{
    CLexaraDoc *doc = GetDocument();
    const QString path = localDtdPath();
    if (!path.isEmpty() || !doc)
        return path;
    // Reached when there is no local file to name: of a path ending in dtds/book.dtd only book.dtd
    // is proposed.
    return QFileInfo(doc->GetDtdPath()).fileName();
}

void CDTDView::onSavedToOwnFile(const QString &path)
{
    CLexaraDoc *doc = GetDocument();
    if (fw::DocManager *manager = doc ? doc->docManager() : nullptr)
        manager->notifyDocumentSaved(doc, path);
}

void CDTDView::onUpdate(fw::View *sender, long hint, QObject *hintObject)
{
    // An update without a sender, or from this view itself, repaints but does not load.
    if (sender && sender != this)
        LoadDTDText();
    tc::SyntaxView::onUpdate(sender, hint, hintObject);
    viewport()->update();
}

void CDTDView::readDtdFile()
{
    // Callers must have made sure of a document: without one LocateTextBuffer gives null, and text
    // is used untested.
    CLexaraTextBuffer *text = LocateTextBuffer();
    const QString path = localDtdPath();
    text->freeAll();
    // A file that cannot be read leaves the tab empty.
    if (path.isEmpty() || !text->loadFromFile(path))
        text->initNew();
    // What was just read must not count as an edit.
    text->setModified(false);
}

void CDTDView::LoadDTDText()
{
    CLexaraDoc *doc = GetDocument();
    CLexaraTextBuffer *text = LocateTextBuffer();
    if (!doc || !text)
        return;
    // Reading into an empty buffer only is what keeps edits when another view sends an update. The
    // doctype name "XML Schema" rules the reading out.
    if (!doc->m_strDtdFile.isEmpty() && text->utf8().isEmpty() && doc->m_strDoctypeName != QLatin1String("XML Schema"))
        readDtdFile();
    // A generated text replaces what the tab holds, once the user let go of unsaved edits.
    if (doc->IsGeneratedDtdPending() && SaveModified()) {
        // When SaveModified returns false, this is skipped and the pending flag stays set, so the
        // next load tries again.
        SetDtdText(doc->GetGeneratedDtdText());
        doc->SetGeneratedDtdPending(false);
        // The text was generated and not read from a file, so it is marked as unsaved.
        MarkModified();
    }
    recolor();
}

void CDTDView::SetDtdText(const QString &text)
{
    CLexaraTextBuffer *buffer = LocateTextBuffer();
    if (!buffer)
        return;
    // Matches a CR LF pair as one end, so that it is not doubled: "a\r\nb\rc" becomes
    // "a\r\nb\r\nc".
    static const QRegularExpression lineEnd(QStringLiteral("\r\n?"));
    buffer->initNew(tc::Eol::CrLf);
    buffer->setText(text.split(lineEnd).join(QStringLiteral("\r\n")));
}

bool CDTDView::ReloadFromFile()
{
    CLexaraDoc *doc = GetDocument();
    // The question comes up only for marked edits; a refusal leaves the buffer as it was.
    if (!doc || (IsMarked() && !confirmDtdReload(doc->GetDtdPath())))
        return false;
    readDtdFile();
    recolor();
    return true;
}
