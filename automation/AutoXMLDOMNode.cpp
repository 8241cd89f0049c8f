/*
 * Carries out a client's calls on one DOM node, on the live tree of the open document. Each call
 * goes through read or change into onNode, which takes in typed source text, checks that the node
 * belongs to the resulting DOM and then runs the step. Steps put their result in a variable of the
 * calling method, which keeps its start value when the step does not run. Nodes travel as bus
 * paths: argumentNode turns a path into a node, handNode a node into a path.
 */
#include "automation/AutoXMLDOMNode.h"

#include "automation/AutoXMLDOMDocument.h"
#include "automation/BusAnswer.h"
#include "automation/ObjectModel.h"
#include "automation/ScopedNames.h"
#include "automation/xmldomelement_adaptor.h"
#include "automation/xmldomnode_adaptor.h"
#include "documents/CLexaraDoc.h"

#include <optional>

namespace {

const QString NotInDocument = QStringLiteral("The node is no longer part of the document");

// Reached from the document node through its parents; an attribute counts as its element's.
bool inDocumentTree(const dom::NodePtr &node)
{
    // A DOM attribute has no parent, so the walk below would end at once and put it outside the
    // tree.
    if (node && node->nodeType() == dom::NODE_ATTRIBUTE)
        return true;
    dom::NodePtr ancestor = node;
    // A new element not yet inserted has no parent: the walk ends on null and the answer is false.
    // A null node gives false too.
    while (ancestor && ancestor->nodeType() != dom::NODE_DOCUMENT)
        ancestor = ancestor->parentNode();
    return bool(ancestor);
}

// The node belongs to the DOM's tree as it is now, not to one the document read its text over.
bool inCurrentTree(const dom::NodePtr &node, const dom::DocumentPtr &dom)
{
    // Compares the owning store, not the parents, so it does not tell whether the node is
    // attached; inDocumentTree answers that.
    return node && (node.get() == dom.get() || node->tree() == dom->store());
}

dom::DocumentPtr documentOf(const dom::NodePtr &node)
{
    // In the DOM a document node has no owner document, so it has to stand for itself.
    return node->nodeType() == dom::NODE_DOCUMENT ? dom::DocumentPtr(node) : node->ownerDocument();
}

// An attribute value as a client may pass it: a text, or a number written out.
std::optional<QString> attributeText(const QVariant &value)
{
    // The number 1.5 becomes the text "1.5"; a boolean or an array falls to the default and is
    // refused.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Double: return value.toString();
    default: return std::nullopt;
    }
}

// MSXML's null, for an attribute the element does not have: an empty array.
QDBusVariant nullValue()
{
    // D-Bus has no null, and a variant has to hold some value.
    return QDBusVariant(QVariant::fromValue(QVariantList()));
}

} // namespace

AutoXMLDOMNode::AutoXMLDOMNode(ObjectModel &model, const QString &path, QObject *parent, AutoXMLDOMDocument *owner,
                               const dom::NodePtr &node)
    : AutoObject(model, path, parent)
    , m_owner(owner)
    , m_node(node)
{
    new XMLDOMNodeAdaptor(this);
    // Only element nodes get the element interface, which is why the attribute methods wrap their
    // node in an ElementPtr without asking its type. The document object passes a null node here.
    if (node && node->nodeType() == dom::NODE_ELEMENT)
        new XMLDOMElementAdaptor(this);
}

void AutoXMLDOMNode::onNode(const Changer &step)
{
    withDocument(owner().document(), [&](CLexaraDoc &document) {
        QString problem;
        const dom::DocumentPtr dom = owner().upToDateDom(document, &problem);
        if (!dom) {
            fail(problem.isEmpty() ? QStringLiteral("Invalid XML Document") : problem);
            return;
        }
        // Must follow upToDateDom, which may have parsed a new DOM. The document object then
        // answers with that new DOM, while an object bound to a node of the old one fails the
        // check below.
        const dom::NodePtr node = boundNode();
        if (!inCurrentTree(node, dom)) {
            fail(NotInDocument);
            return;
        }
        // A step that throws never gets here, as the exception goes straight to serve. The refresh
        // scheduled by documentChanged also keeps upToDateDom from parsing the older source text
        // over this change on the next call.
        if (step(node))
            owner().documentChanged(document);
    });
}

void AutoXMLDOMNode::read(const Reader &step)
{
    onNode([&](const dom::NodePtr &node) {
        step(node);
        // False keeps onNode from marking the document modified.
        return false;
    });
}

void AutoXMLDOMNode::change(const Changer &step)
{
    onNode(step);
}

dom::NodePtr AutoXMLDOMNode::argumentNode(const QDBusObjectPath &path, const dom::NodePtr &context)
{
    // An unknown path or an object of another class gives null here, and a node of another
    // document has another store; all end in the same argument error.
    auto *object = qobject_cast<AutoXMLDOMNode *>(model().objectAt(path));
    const dom::DocumentPtr dom = documentOf(context);
    const dom::NodePtr node = object ? object->boundNode() : dom::NodePtr();
    if (!inCurrentTree(node, dom)) {
        failArgument(QStringLiteral("Not a node of this document: %1").arg(path.path()));
        return {};
    }
    return node;
}

QDBusObjectPath AutoXMLDOMNode::handNode(const dom::NodePtr &node)
{
    return hand(node ? owner().objectFor(node) : nullptr);
}

QString AutoXMLDOMNode::get_nodeName()
{
    QString name;
    read([&](const dom::NodePtr &node) { name = node->nodeName(); });
    return name;
}

int AutoXMLDOMNode::get_nodeType()
{
    int type = 0;
    read([&](const dom::NodePtr &node) { type = node->nodeType(); });
    return type;
}

QDBusObjectPath AutoXMLDOMNode::removeChild(const QDBusObjectPath &childNode)
{
    QDBusObjectPath removed(QStringLiteral("/"));
    change([&](const dom::NodePtr &node) {
        const dom::NodePtr child = argumentNode(childNode, node);
        // argumentNode has already failed the call, so the step just stops.
        if (!child)
            return false;
        const bool inTree = inDocumentTree(node);
        removed = handNode(node->removeChild(child));
        return inTree;
    });
    return removed;
}

QDBusObjectPath AutoXMLDOMNode::appendChild(const QDBusObjectPath &newChild)
{
    return insertBefore(newChild, QDBusObjectPath(QStringLiteral("/")));
}

QDBusObjectPath AutoXMLDOMNode::insertBefore(const QDBusObjectPath &newChild, const QDBusObjectPath &refChild)
{
    QDBusObjectPath inserted(QStringLiteral("/"));
    change([&](const dom::NodePtr &node) {
        const dom::NodePtr child = argumentNode(newChild, node);
        const bool appending = refChild.path() == QStringLiteral("/");
        // refChild is looked up only when the child was found, so a call with two bad paths is
        // failed once. When appending, before stays null, which the DOM takes as "at the end".
        const dom::NodePtr before = child && !appending ? argumentNode(refChild, node) : dom::NodePtr();
        if (!child || (!appending && !before))
            return false;
        // Moving a node of the tree under a node outside it changes the tree too.
        const bool inTree = inDocumentTree(node) || inDocumentTree(child);
        // Both answers are taken before the move. An attached child put under a new, unattached
        // element gives false or true, so the document is marked modified; asked afterwards, both
        // would be false.
        inserted = handNode(node->insertBefore(child, before));
        return inTree;
    });
    return inserted;
}

QString AutoXMLDOMNode::get_text()
{
    QString text;
    read([&](const dom::NodePtr &node) { text = fittingAnswer(node->text()); });
    return text;
}

void AutoXMLDOMNode::put_text(const QString &text)
{
    change([&](const dom::NodePtr &node) {
        node->setText(text);
        // Text set on a node not yet inserted leaves the document unmodified.
        return inDocumentTree(node);
    });
}

QString AutoXMLDOMNode::get_xml()
{
    QString xml;
    read([&](const dom::NodePtr &node) { xml = fittingAnswer(node->xml()); });
    return xml;
}

QList<QDBusObjectPath> AutoXMLDOMNode::selectNodes(const QString &queryString)
{
    QList<QDBusObjectPath> found;
    read([&](const dom::NodePtr &node) {
        // The prefixes have to be set on the DOM before the query that uses them runs.
        owner().prepareSelection(documentOf(node));
        const dom::SelectionPtr selection = node->selectNodes(queryString);
        // A node's path: the DOM's, "/Node" and its number.
        checkPathsFit(selection->length(), owner().path().size() + 16);
        // References are handed out only from here on, after the size check: each handNode may
        // make a new bus object.
        found.reserve(selection->length());
        for (long i = 0; i < selection->length(); ++i)
            found.append(handNode(selection->item(i)));
    });
    return found;
}

QDBusObjectPath AutoXMLDOMNode::selectSingleNode(const QString &queryString)
{
    QDBusObjectPath found(QStringLiteral("/"));
    read([&](const dom::NodePtr &node) {
        owner().prepareSelection(documentOf(node));
        found = handNode(node->selectSingleNode(queryString));
    });
    return found;
}

QDBusVariant AutoXMLDOMNode::getAttribute(const QString &name)
{
    QDBusVariant value = nullValue();
    read([&](const dom::NodePtr &node) {
        const QString text = dom::ElementPtr(node)->getAttribute(name);
        // A null text leaves the empty array as the answer; an empty text that is not null is sent
        // as a text.
        if (!text.isNull())
            value = QDBusVariant(fittingAnswer(text));
    });
    return value;
}

void AutoXMLDOMNode::setAttribute(const QString &name, const QDBusVariant &value)
{
    // The value is checked before change, so a refused one never reaches the DOM. The refusal
    // still runs in serve, to pass admission and wait for long work like other calls.
    const std::optional<QString> text = attributeText(value.variant());
    if (!text) {
        serve([this] { failArgument(QStringLiteral("An attribute value is a text or a number")); });
        return;
    }
    change([&](const dom::NodePtr &node) {
        setNamedAttribute(dom::ElementPtr(node), name, *text);
        return inDocumentTree(node);
    });
}

void AutoXMLDOMNode::removeAttribute(const QString &name)
{
    change([&](const dom::NodePtr &node) {
        dom::ElementPtr(node)->removeAttribute(name);
        return inDocumentTree(node);
    });
}
