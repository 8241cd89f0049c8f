/*
 * Creates, opens, counts and hands out the open XML documents of one client. synchronise() matches
 * m_list with the host's documents. Members that read the list call it first, and members that add
 * a document call it afterwards, so that objectOf() finds the object just made. Objects for the
 * active document come from makeActiveDocument() and stay outside the list, so one document can
 * have several objects at once.
 */
#include "automation/AutoDocuments.h"

#include "automation/AutoApplication.h"
#include "automation/AutoDocument.h"
#include "automation/AutomationHost.h"
#include "automation/ObjectModel.h"
#include "automation/VariantIndex.h"
#include "automation/documents_adaptor.h"

namespace {

const QString InvalidIndex = QStringLiteral("Invalid index");

// The kinds that Add() can create; for any other number it replies with the path "/" and no error.
enum DocType : int { DocTypeXml = 1, DocTypeW3cSchema = 4 };

} // namespace

AutoDocuments::AutoDocuments(ObjectModel &model, const QString &path, AutoApplication *application)
    : AutoObject(model, path, application)
    , m_application(application)
{
    new DocumentsAdaptor(this);
}

// The path lies under the application's, though the object's parent is this list. The caller
// decides whether the object is listed.
AutoDocument *AutoDocuments::makeDocument(CLexaraDoc *document)
{
    return model().make<AutoDocument>(model().serialPath(m_application->path(), QStringLiteral("Doc")), this, document);
}

// New documents are put in front one by one, so the host's order comes out reversed: with A and B
// open and an empty list, the result is B, A. If A then closes, its object no longer reports an
// open document and leaves the list.
void AutoDocuments::synchronise()
{
    const QList<CLexaraDoc *> open = model().host().xmlDocuments();
    for (CLexaraDoc *document : open) {
        if (!objectOf(document)) {
            AutoDocument *object = makeDocument(document);
            object->setListed(true);
            m_list.prepend(object);
        }
    }
    bool dropped = false;
    // The index moves on only when an entry stays, because removal shifts the next entry into its
    // place.
    for (qsizetype i = 0; i < m_list.size();) {
        AutoDocument *object = m_list.at(i);
        if (object && open.contains(object->document())) {
            ++i;
            continue;
        }
        // isPinned() reads this flag, so it has to be cleared before the sweep below. An entry
        // whose object is already deleted is just removed.
        if (object)
            object->setListed(false);
        m_list.removeAt(i);
        dropped = true;
    }
    if (dropped)
        model().sweep();
}

AutoDocument *AutoDocuments::objectOf(CLexaraDoc *document)
{
    // The document must not be null: a listed object whose document has closed also reports null
    // and would match.
    for (const QPointer<AutoDocument> &object : std::as_const(m_list)) {
        if (object && object->document() == document)
            return object;
    }
    return nullptr;
}

// The error is written only on failure. Callers start with an empty string, which handOrFail()
// takes as success.
AutoDocument *AutoDocuments::makeActiveDocument(QString *error)
{
    bool anyWindow = false;
    CLexaraDoc *document = model().host().activeXmlDocument(&anyWindow);
    if (!document) {
        // A DTD or CSS window counts as no document window: it has no XML document to drive.
        *error = QStringLiteral("Active Document is not in focus");
        return nullptr;
    }
    return makeDocument(document);
}

QDBusObjectPath AutoDocuments::Add(int DOCTYPE)
{
    return serve([&] {
        CLexaraDoc *document = nullptr;
        if (DOCTYPE == DocTypeXml)
            document = model().host().newXmlDocument();
        else if (DOCTYPE == DocTypeW3cSchema)
            document = model().host().newSchemaDocument();
        // An unknown kind or a document that could not be created gives the path "/", not an
        // error.
        if (!document)
            return hand(nullptr);
        synchronise();
        return hand(objectOf(document));
    });
}

QDBusObjectPath AutoDocuments::Item(const QDBusVariant &index)
{
    return serve([&] {
        synchronise();
        // Positions start at 0: with three documents, 0 to 2 are accepted and 3 is refused. The
        // "/" returned after a failure only satisfies the return type, as the error has already
        // been sent.
        const std::optional<int> position = variantIndex(index.variant());
        if (!position || *position < 0 || *position >= m_list.size()) {
            failArgument(InvalidIndex);
            return QDBusObjectPath(QStringLiteral("/"));
        }
        return hand(m_list.at(*position));
    });
}

QDBusObjectPath AutoDocuments::Open(const QString &filename)
{
    return serve([&] {
        CLexaraDoc *document = nullptr;
        // Whatever the host throws is turned into an error reply here, so it does not travel on
        // into the bus dispatch.
        try {
            document = model().host().openXmlDocument(filename);
        } catch (...) {
            return handOrFail(nullptr, QStringLiteral("Exception occurred while opening XML document in Lexara"));
        }
        if (!document)
            return handOrFail(nullptr, QStringLiteral("Failed to open XML document in Lexara"));
        synchronise();
        AutoDocument *object = objectOf(document);
        return handOrFail(object,
                          object ? QString() : QStringLiteral("Failed to return Automation document from Lexara"));
    });
}

int AutoDocuments::get_Count()
{
    return serve([this] {
        synchronise();
        return int(m_list.size());
    });
}

QDBusObjectPath AutoDocuments::get_ActiveDocument()
{
    return serve([this] {
        QString error;
        AutoDocument *document = makeActiveDocument(&error);
        return handOrFail(document, error);
    });
}

QList<QDBusObjectPath> AutoDocuments::get__NewEnum()
{
    return serve([this] {
        synchronise();
        // The reply is fixed at this moment, and the caller becomes a holder of each object in it.
        QList<QDBusObjectPath> snapshot;
        for (const QPointer<AutoDocument> &object : std::as_const(m_list))
            snapshot.append(hand(object));
        return snapshot;
    });
}

QDBusObjectPath AutoDocuments::get_Application()
{
    return serve([this] { return hand(m_application); });
}

QDBusObjectPath AutoDocuments::NewXMLFromXSD(const QString &xsdFile)
{
    return serve([&] {
        CLexaraDoc *document = model().host().newXmlFromSchema(xsdFile);
        if (!document)
            return hand(nullptr);
        // Without this step the new document would have no listed object and the client would get
        // "/".
        synchronise();
        return hand(objectOf(document));
    });
}

void AutoDocuments::CloseAll()
{
    serve([this] {
        // The list is left as it is; the next member that reads it drops the closed documents.
        if (!model().host().closeAllDocuments())
            fail(QString());
    });
}
