/*
 * Makes a document with its frame and view from three factories and opens files or untitled
 * documents with them. openDocumentFile creates the document, then the frame, whose client asks
 * createView for a view and so registers it with the document; only then is content loaded, and
 * the views get their first update last. A failure on the way goes through destroyUnopened, so no
 * half-open document stays in m_documents. Documents in that list are deleted with the template.
 */
#include "platform/framework/DocTemplate.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/Document.h"
#include "platform/framework/OpenGate.h"
#include "platform/framework/View.h"
#include "platform/framework/WaitCursor.h"

#include <QFileInfo>
#include <QMdiArea>

namespace fw {

DocTemplate::DocTemplate(Strings strings, DocumentFactory makeDocument, FrameFactory makeFrame, ViewFactory makeView,
                         QObject *parent)
    : QObject(parent)
    , m_strings(std::move(strings))
    , m_makeDocument(std::move(makeDocument))
    , m_makeFrame(std::move(makeFrame))
    , m_makeView(std::move(makeView))
{}

DocTemplate::~DocTemplate()
{
    // Documents still open when the template goes (program end) go with it.
    const QList<Document *> documents = m_documents;
    // The list is emptied and each document cut loose before its delete, so nothing that runs
    // during a delete finds a dead document here; the loop walks its own copy.
    m_documents.clear();
    for (Document *document : documents) {
        document->setDocTemplate(nullptr);
        delete document;
    }
}

QStringList DocTemplate::extensions() const
{
    return m_strings.filterExt.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool DocTemplate::matchesExtension(const QString &path) const
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return false;
    // The entries of filterExt carry their dot: a/B.XML gives .XML, which matches .xml. Only the
    // part after the last dot counts.
    const QString extension = QLatin1Char('.') + suffix;
    const QStringList own = extensions();
    return std::any_of(own.begin(), own.end(),
                       [&](const QString &e) { return e.compare(extension, Qt::CaseInsensitive) == 0; });
}

QString DocTemplate::fileFilter() const
{
    QStringList patterns;
    for (const QString &extension : extensions())
        patterns.append(QLatin1Char('*') + extension);
    if (m_strings.filterName.isEmpty() || patterns.isEmpty())
        return QString();
    // The name Text with .txt;.log gives Text|*.txt;*.log| as the filter.
    return m_strings.filterName + QLatin1Char('|') + patterns.join(QLatin1Char(';')) + QLatin1Char('|');
}

DocManager *DocTemplate::docManager() const
{
    // The parent is the manager once addTemplate has run; with another parent or none this is
    // null, and frames stay out of an MDI area.
    return qobject_cast<DocManager *>(parent());
}

View *DocTemplate::createView(Document *document) const
{
    View *view = m_makeView ? m_makeView(document) : nullptr;
    if (view && document)
        document->addView(view);
    return view;
}

Document *DocTemplate::createDocument()
{
    Document *document = m_makeDocument ? m_makeDocument() : nullptr;
    if (!document)
        return nullptr;
    document->setDocTemplate(this);
    m_documents.append(document);
    return document;
}

ChildFrame *DocTemplate::createFrame(Document *document)
{
    ChildFrame *frame = m_makeFrame ? m_makeFrame() : new ChildFrame;
    if (!frame)
        return nullptr;
    if (DocManager *manager = docManager(); manager && manager->mdiArea())
        manager->mdiArea()->addSubWindow(frame);
    // The frame is already in the MDI area when its client is built; deleting it on failure takes
    // it out again.
    if (!frame->create({document, [this](Document *viewed) { return createView(viewed); }})) {
        delete frame;
        return nullptr;
    }
    return frame;
}

void DocTemplate::removeDocument(Document *document)
{
    m_documents.removeOne(document);
}

void DocTemplate::destroyUnopened(ChildFrame *frame, Document *document)
{
    // The frame goes first, and the view widgets inside it, while the document they show still
    // exists. A null frame is fine here.
    delete frame;
    removeDocument(document);
    delete document;
}

QString DocTemplate::nextUntitledTitle() const
{
    // The count is raised only after onNewDocument succeeds, so a failed attempt gives its number
    // to the next: with two made so far, the title ends in 3 until one opens.
    return m_strings.docName + QString::number(m_untitledCount + 1);
}

Document *DocTemplate::openDocumentFile(const QString &path, bool makeVisible)
{
    Document *document = createDocument();
    if (!document)
        return nullptr;
    ChildFrame *frame = createFrame(document);
    if (!frame) {
        destroyUnopened(nullptr, document);
        return nullptr;
    }
    if (path.isEmpty()) {
        document->setTitle(nextUntitledTitle());
        if (!document->onNewDocument()) {
            destroyUnopened(frame, document);
            return nullptr;
        }
        ++m_untitledCount;
    } else {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        // Asked before any reading starts; a refusal ends like a failed open, with a null result.
        if (!OpenGate::mayOpen(*document, absolute)) {
            destroyUnopened(frame, document);
            return nullptr;
        }
        // As the file is before it is read: a change made while it is read counts as a change.
        const files::FileStamp read = files::FileStamp::of(absolute);
        bool opened = false;
        {
            WaitCursor wait;
            opened = document->onOpenDocument(absolute);
        }
        if (!opened) {
            destroyUnopened(frame, document);
            return nullptr;
        }
        // The document takes the path only after a successful read; until then it knows the file
        // just as the argument of onOpenDocument.
        document->setPathName(absolute);
        document->fileWatch().remember(read);
        FileWatch::tellOfUnfinishedSaves(absolute);
    }
    // Comes after loading, so that onInitialUpdate finds the content in place.
    frame->initialUpdateFrame(makeVisible);
    return document;
}

} // namespace fw
