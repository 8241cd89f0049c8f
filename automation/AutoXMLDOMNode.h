#pragma once

#include "automation/AutoObject.h"
#include "platform/dom/Dom.h"

#include <QDBusVariant>
#include <QList>

#include <functional>

class AutoXMLDOMDocument;
class CLexaraDoc;

// One node of a document's DOM as a client reaches it, after MSXML's node: read, changed, added
// and removed in the document the editor shows. A change to the document's tree marks the
// document modified and shows in its views. The object stands for its node while the node
// belongs to the document's tree as it is now; once the document read its text anew (its
// source tab, loadXML) the call fails.
class AutoXMLDOMNode : public AutoObject
{
    Q_OBJECT

public:
    // node is null for the document object, which stands for the document's DOM whatever it is.
    AutoXMLDOMNode(ObjectModel &model, const QString &path, QObject *parent, AutoXMLDOMDocument *owner,
                   const dom::NodePtr &node);

    bool isPinned() const override { return false; }
    // A script's run of changes would rebuild the views at every call.
    bool readsViews() const override { return false; }
    // The node this object stands for.
    virtual dom::NodePtr boundNode() const { return m_node; }

    QString get_nodeName();
    int get_nodeType();
    QDBusObjectPath removeChild(const QDBusObjectPath &childNode);
    QDBusObjectPath appendChild(const QDBusObjectPath &newChild);
    // refChild "/" appends.
    QDBusObjectPath insertBefore(const QDBusObjectPath &newChild, const QDBusObjectPath &refChild);
    QString get_text();
    void put_text(const QString &text);
    QString get_xml();
    QList<QDBusObjectPath> selectNodes(const QString &queryString);
    QDBusObjectPath selectSingleNode(const QString &queryString);

    // Of element nodes only.
    QDBusVariant getAttribute(const QString &name);
    void setAttribute(const QString &name, const QDBusVariant &value);
    void removeAttribute(const QString &name);

protected:
    AutoXMLDOMDocument &owner() const { return *m_owner; }
    using Reader = std::function<void(const dom::NodePtr &node)>;
    // A change answers whether it changed the document's tree.
    using Changer = std::function<bool(const dom::NodePtr &node)>;
    // Runs the step on the node while the document is open and the node in its tree (text
    // typed in the source tab taken into the DOM first); the call fails otherwise.
    void read(const Reader &step);
    // As read, for a change: the document is marked modified when the step changed its tree.
    void change(const Changer &step);
    // The node of a node object of the same document that a client named; null (the call failed)
    // for anything else.
    dom::NodePtr argumentNode(const QDBusObjectPath &path, const dom::NodePtr &context);
    // The object of a node for the caller; "/" for none.
    QDBusObjectPath handNode(const dom::NodePtr &node);

private:
    void onNode(const Changer &step);

    AutoXMLDOMDocument *m_owner;
    const dom::NodePtr m_node;
};
