#pragma once

#include "platform/dom/NodeList.h"

#include <QString>

struct _xmlNode;

namespace dom {

class Selection;
class TreeStore;
using SelectionPtr = Ptr<Selection>;

// The nodes an XPath expression selected under a context node (IXMLDOMSelection), in
// document order. The list holds the nodes found when it was made, so removing them one by
// one while walking it skips none; setting expr selects again. A node is wrapped when item()
// first asks for it, or, for all that are left, before any node leaves the tree.
class Selection : public NodeList
{
public:
    static SelectionPtr select(const NodePtr &context, const QString &expression);
    ~Selection() override;

    long length() const override { return static_cast<long>(m_found.size()); }
    NodePtr item(long index) const override;

    QString expr() const { return m_expr; }
    void setExpr(const QString &expression);
    NodePtr context() const { return m_context; }

private:
    Selection(NodePtr context, QString expression);
    void hold(QList<_xmlNode *> found);
    void wrapAll() const;

    NodePtr m_context;
    QString m_expr;
    QList<_xmlNode *> m_found;
    mutable QList<NodePtr> m_wrapped; // by index, null until asked for
    mutable qsizetype m_unwrapped = 0;
    TreeStore *m_store = nullptr; // where the list waits to be wrapped while m_unwrapped > 0
};

} // namespace dom
