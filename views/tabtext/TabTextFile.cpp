/*
 * Ties a text tab's label, its saving and its close question to the buffer that LocateTextBuffer
 * returns. The buffer's modified signal sets m_bMarked through showMark, and SaveModified later
 * reads that flag to decide whether to ask. Save and Save As both end in writeTo, which reports
 * its own errors. followText has to run once before edits can reach the label.
 */
#include "views/tabtext/TabTextFile.h"

#include "documents/CLexaraDoc.h"
#include "documents/ReadOnlyFile.h"
#include "documents/XmlDocumentWindow.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Prompt.h"

namespace {

constexpr int IDS_READONLY_FILE = 153;

} // namespace

bool TabTextFile::IsViewOf(const CLexaraTextBuffer &buffer) const
{
    return LocateTextBuffer() == &buffer;
}

void TabTextFile::followText(QObject *view)
{
    CLexaraTextBuffer *text = LocateTextBuffer();
    CLexaraDoc *doc = tabDocument();
    if (!text || !doc)
        return;
    // The view is the context of both connections, so they end with it. The lambdas hold this
    // object, which therefore has to live as long as the view.
    QObject::connect(text, &tc::TextBuffer::modifiedChanged, view, [this](bool marked) { showMark(marked); });
    QObject::connect(doc, &CLexaraDoc::tabTextsChanged, view, [this, doc] {
        // A text replaced behind another tab is not drawn now; enterTab refreshes it when this tab
        // comes forward.
        if (doc->m_nActiveView == m_tab.index)
            refresh();
    });
}

void TabTextFile::enterTab()
{
    if (CLexaraDoc *doc = tabDocument()) {
        doc->m_nActiveView = m_tab.index;
        refresh();
    }
}

void TabTextFile::showMark(bool marked)
{
    // Stored before the window check, so SaveModified still asks when there is no window to label.
    m_bMarked = marked;
    CLexaraDoc *doc = tabDocument();
    XmlDocumentWindow *window = doc ? doc->GetWindow() : nullptr;
    if (!window)
        return;
    const QString label = QString::fromLatin1(m_tab.label);
    // Built from the fixed label each time, so a tab "DTD" goes to "DTD *" and back without stars
    // piling up.
    window->SetTabLabel(m_tab.index, marked ? label + QStringLiteral(" *") : label);
}

void TabTextFile::MarkModified()
{
    if (CLexaraTextBuffer *text = LocateTextBuffer())
        text->setModified(true);
}

bool TabTextFile::writeTo(const QString &path)
{
    CLexaraTextBuffer *text = LocateTextBuffer();
    if (!text)
        return false;
    QString error;
    // The text keeps the line ends it was read or typed with.
    if (text->saveToFile(path, std::nullopt, true, &error))
        return true;
    fw::Prompt::show(error, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
    return false;
}

bool TabTextFile::OnFileSave()
{
    const QString path = savePath();
    if (path.isEmpty())
        return OnFileSaveAs();
    if (isReadOnlyFile(path)) {
        fw::Prompt::show(IDS_READONLY_FILE);
        return OnFileSaveAs();
    }
    if (!writeTo(path))
        return false;
    // A copy written through Save As does not reach this hook.
    onSavedToOwnFile(path);
    return true;
}

bool TabTextFile::OnFileSaveAs()
{
    const QString target = fw::FileDialogs::saveFile(QString(), proposedPath(), QString::fromLatin1(m_tab.filter));
    if (target.isEmpty())
        return false;
    // Save turns to Save As for a read-only file, but here the user has already picked, so the
    // attempt ends.
    if (isReadOnlyFile(target)) {
        fw::Prompt::show(IDS_READONLY_FILE);
        return false;
    }
    return writeTo(target);
}

bool TabTextFile::SaveModified()
{
    if (!m_bMarked)
        return true;
    switch (fw::Prompt::show(m_tab.questionId, fw::Prompt::Buttons::YesNoCancel, fw::Prompt::Icon::Question)) {
    // Yes counts only when the write succeeded: a cancelled Save As gives false, which holds up
    // the close just as Cancel does.
    case fw::Prompt::Answer::Yes: return OnFileSave();
    case fw::Prompt::Answer::No: return true;
    default: return false;
    }
}
