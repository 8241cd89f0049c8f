#pragma once

#include "automation/AutoXMLDOMNode.h"

#include <QHash>

#include <functional>

class AutoDocument;

// A document's DOM on the bus, after MSXML's document: its text, its document element, new
// nodes, a new content and a copy in a file. It answers as the document node too, and keeps
// one object per node it handed out, so a node has one path for as long as a client holds it.
class AutoXMLDOMDocument : public AutoXMLDOMNode
{
    Q_OBJECT

public:
    AutoXMLDOMDocument(ObjectModel &model, const QString &path, AutoDocument *document);

    bool isPinned() const override { return true; }
    // The document's DOM as it is now.
    dom::NodePtr boundNode() const override;

    // The document while it is open; null once it closed.
    CLexaraDoc *document() const;
    // The document's DOM with the text typed in its source tab taken in (as leaving the tab
    // takes it; the nodes of the DOM before are no longer the document's); null, with the
    // parser's reason, when that text does not parse.
    dom::DocumentPtr upToDateDom(CLexaraDoc &document, QString *problem);
    // The document's tree changed: it is modified, and its views follow.
    void documentChanged(CLexaraDoc &document);
    // The object that stands for the node; this one for the document node.
    AutoXMLDOMNode *objectFor(const dom::NodePtr &node);
    // XPath prefixes resolve through the namespaces the document declares, as in its tree.
    void prepareSelection(const dom::DocumentPtr &dom);

    QDBusObjectPath get_documentElement();
    QDBusObjectPath createElement(const QString &tagName);
    QDBusObjectPath createTextNode(const QString &data);
    QDBusObjectPath createNode(const QDBusVariant &Type, const QString &name, const QString &namespaceURI);
    short loadXML(const QString &bstrXML);
    void save(const QString &destination);

private:
    // The node made by the step, for the caller.
    QDBusObjectPath created(const std::function<dom::NodePtr(const dom::DocumentPtr &dom)> &make);

    AutoDocument *m_document;
    // The object of each node handed out, until the object is deleted.
    QHash<const dom::Node *, AutoXMLDOMNode *> m_nodes;
    // The DOM's revision the selection namespaces were last taken from.
    quint64 m_selectionRevision = 0;
};
