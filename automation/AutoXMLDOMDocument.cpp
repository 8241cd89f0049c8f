#include "automation/AutoXMLDOMDocument.h"

#include "automation/AutoDocument.h"
#include "automation/ObjectModel.h"
#include "automation/QuietQuestions.h"
#include "automation/ScopedNames.h"
#include "automation/VariantBool.h"
#include "automation/xmldomdocument_adaptor.h"
#include "documents/CLexaraDoc.h"
#include "platform/dom/TreeScan.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QDir>
#include <QUrl>

namespace {

// The file's folder, for the DTDs and entities the text names relative to it.
QString baseUrlOf(const CLexaraDoc &document)
{
    return document.pathName().isEmpty() ? QString() : QUrl::fromLocalFile(document.pathName()).toString();
}

// The parse the source tab runs when it is left, with what it would show kept as the reason.
bool parseSourceQuietly(CLexaraDoc &document, QString *reason)
{
    bool parsed = false;
    *reason = withQuestionsAnswered([&] {
        int line = -1;
        int linePos = -1;
        parsed = document.CheckWellFormed(currentPreferences().m_bValidateOnLoad, line, linePos);
    });
    return parsed;
}

} // namespace

AutoXMLDOMDocument::AutoXMLDOMDocument(ObjectModel &model, const QString &path, AutoDocument *document)
    : AutoXMLDOMNode(model, path, document, this, {})
    , m_document(document)
{
    new XMLDOMDocumentAdaptor(this);
}

CLexaraDoc *AutoXMLDOMDocument::document() const
{
    return m_document->document();
}

dom::NodePtr AutoXMLDOMDocument::boundNode() const
{
    const CLexaraDoc *open = document();
    return open ? open->GetDom() : dom::NodePtr();
}

dom::DocumentPtr AutoXMLDOMDocument::upToDateDom(CLexaraDoc &document, QString *problem)
{
    // While the views wait for this client's changes the DOM is the newer copy.
    if (document.m_nActiveView == SourceViewTab && !model().viewRefresh().isPending(document)) {
        const dom::DocumentPtr before = document.GetDom();
        if (!parseSourceQuietly(document, problem))
            return {};
        // The tree shows the new DOM; the text stays as typed, and leaving the tab has nothing
        // left to parse.
        if (document.GetDom() != before && document.GetWindow())
            document.GetWindow()->RebuildTree();
    }
    if (!document.GetDom())
        *problem = QStringLiteral("Invalid XML Document");
    return document.GetDom();
}

void AutoXMLDOMDocument::documentChanged(CLexaraDoc &document)
{
    document.setModifiedFlag(true);
    model().viewRefresh().schedule(document);
}

AutoXMLDOMNode *AutoXMLDOMDocument::objectFor(const dom::NodePtr &node)
{
    if (node->nodeType() == dom::NODE_DOCUMENT)
        return this;
    AutoXMLDOMNode *known = m_nodes.value(node.get());
    // One let go of by every client is off the bus, waiting to be deleted.
    if (known && known->parent() == this)
        return known;
    AutoXMLDOMNode *object = model().make<AutoXMLDOMNode>(
        model().serialPath(path(), QStringLiteral("Node"), ObjectModel::ManyWidth), this, this, node);
    m_nodes.insert(node.get(), object);
    // The entry goes with its object, unless a newer object stands for the node by then.
    connect(object, &QObject::destroyed, this, [this, key = node.get(), object] {
        const auto entry = m_nodes.constFind(key);
        if (entry != m_nodes.cend() && *entry == object)
            m_nodes.erase(entry);
    });
    return object;
}

void AutoXMLDOMDocument::prepareSelection(const dom::DocumentPtr &dom)
{
    // A DOM read from text since the tree was last built has none set yet.
    if (dom->revision() == m_selectionRevision)
        return;
    m_selectionRevision = dom->revision();
    const QStringList declarations = dom::namespaceDeclarationTexts(*dom);
    if (!declarations.isEmpty())
        dom->setProperty(QStringLiteral("SelectionNamespaces"), declarations.join(QLatin1Char(' ')) + QLatin1Char(' '));
}

QDBusObjectPath AutoXMLDOMDocument::get_documentElement()
{
    QDBusObjectPath element(QStringLiteral("/"));
    read([&](const dom::NodePtr &node) { element = handNode(dom::DocumentPtr(node)->documentElement()); });
    return element;
}

QDBusObjectPath AutoXMLDOMDocument::created(const std::function<dom::NodePtr(const dom::DocumentPtr &dom)> &make)
{
    QDBusObjectPath made(QStringLiteral("/"));
    read([&](const dom::NodePtr &node) { made = handNode(make(dom::DocumentPtr(node))); });
    return made;
}

QDBusObjectPath AutoXMLDOMDocument::createElement(const QString &tagName)
{
    return created(
        [&](const dom::DocumentPtr &dom) { return createNamedNode(dom, dom::NODE_ELEMENT, tagName, QString()); });
}

QDBusObjectPath AutoXMLDOMDocument::createTextNode(const QString &data)
{
    return created([&](const dom::DocumentPtr &dom) { return dom->createTextNode(data); });
}

QDBusObjectPath AutoXMLDOMDocument::createNode(const QDBusVariant &Type, const QString &name,
                                               const QString &namespaceURI)
{
    const std::optional<int> type = nodeTypeArgument(Type.variant());
    if (!type) {
        serve([this] { failArgument(QStringLiteral("A node type is a number or the name of a node type")); });
        return QDBusObjectPath(QStringLiteral("/"));
    }
    return created([&](const dom::DocumentPtr &dom) { return createNamedNode(dom, *type, name, namespaceURI); });
}

short AutoXMLDOMDocument::loadXML(const QString &bstrXML)
{
    short loaded = VariantFalse;
    change([&](const dom::NodePtr &node) {
        const dom::DocumentPtr live(node);
        // A text that does not parse leaves the document as it was, not emptied.
        dom::DocumentPtr check = dom::Document::create();
        check->setValidateOnParse(live->validateOnParse());
        check->setResolveExternals(live->resolveExternals());
        check->setPreserveWhiteSpace(live->preserveWhiteSpace());
        const QString baseUrl = baseUrlOf(*document());
        check->loadXML(bstrXML, baseUrl);
        int line = -1;
        int linePos = -1;
        QString reason;
        if (!HVXmlDom::CheckLoad(check, line, linePos, reason)) {
            fail(reason);
            return false;
        }
        live->loadXML(bstrXML, baseUrl);
        loaded = VariantTrue;
        return true;
    });
    return loaded;
}

void AutoXMLDOMDocument::save(const QString &destination)
{
    read([&](const dom::NodePtr &node) {
        // The client's own folder is unknown here: a relative path would land in ours.
        if (!QDir::isAbsolutePath(destination)) {
            failArgument(QStringLiteral("The path to save to is not absolute: %1").arg(destination));
            return;
        }
        // A file without one is no XML document: no parser would read it back.
        if (!dom::DocumentPtr(node)->documentElement()) {
            fail(QStringLiteral("The document has no document element: \"%1\" is not saved").arg(destination));
            return;
        }
        // As the editor saves: whole or not at all, never into a pipe or a device, and with the
        // system's reason when it fails.
        dom::DocumentPtr(node)->save(destination);
    });
}
