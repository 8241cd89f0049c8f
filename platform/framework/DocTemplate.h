#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace fw {

class ChildFrame;
class DocManager;
class Document;
class View;

// One kind of document: its strings, and how its document, frame and first view are made.
class DocTemplate : public QObject
{
    Q_OBJECT

public:
    struct Strings
    {
        QString docName;         // base of untitled titles: docName + counter
        QString fileNewName;     // "XML File"
        QString filterName;      // "XML Files (*.xml)"
        QString filterExt;       // ".xml" (several: ".xml;.xsd")
        QString regFileTypeId;   // "Lexara.Document"
        QString regFileTypeName; // "XML Document"
    };
    using DocumentFactory = std::function<Document *()>;
    using FrameFactory = std::function<ChildFrame *()>;
    using ViewFactory = std::function<View *(Document *)>;

    // A frame factory that is empty makes a plain ChildFrame.
    DocTemplate(Strings strings, DocumentFactory makeDocument, FrameFactory makeFrame, ViewFactory makeView,
                QObject *parent = nullptr);
    ~DocTemplate() override;

    const Strings &strings() const { return m_strings; }
    QStringList extensions() const;
    bool matchesExtension(const QString &path) const;
    // "XML Files (*.xml)|*.xml|": the filter entry for file dialogs.
    QString fileFilter() const;

    // The factory of a view class that needs nothing but its document's registration.
    template <class ViewClass>
    static ViewFactory viewFactory()
    {
        return [](Document *) -> View * { return new ViewClass; };
    }

    // Opens the file in a new window, or makes a new untitled document when the path is
    // empty. Null when the document refused; its window is gone again then.
    Document *openDocumentFile(const QString &path, bool makeVisible = true);

    QList<Document *> documents() const { return m_documents; }
    DocManager *docManager() const;

private:
    friend class Document;
    Document *createDocument();
    View *createView(Document *document) const;
    ChildFrame *createFrame(Document *document);
    void removeDocument(Document *document);
    void destroyUnopened(ChildFrame *frame, Document *document);
    QString nextUntitledTitle() const;

    Strings m_strings;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    QList<Document *> m_documents;
    int m_untitledCount = 0;
};

} // namespace fw
