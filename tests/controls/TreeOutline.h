#pragma once

#include "xmlutil/CXmlDom.h"
#include "xmlutil/controls/HVXMLDomTreeCtrl.h"

#include <QStringList>

// Test helpers: a tree written as one line, "label(image)[children...]", and a document
// walked into a tree.
inline QString outlineOf(const CTreeCursor &item)
{
    QString text = item.GetText() + QLatin1Char('(') + QString::number(item.GetImageID()) + QLatin1Char(')');
    QStringList children;
    for (CTreeCursor child = item.GetChild(); !child.IsEmpty(); child = child.GetNextSibling())
        children << outlineOf(child);
    if (!children.isEmpty())
        text += QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
    return text;
}

inline QString outlineOf(CTreeCtrlEx &tree)
{
    QStringList roots;
    for (CTreeCursor root = tree.GetRootItem(); !root.IsEmpty(); root = root.GetNextSibling())
        roots << outlineOf(root);
    return roots.join(QLatin1Char(','));
}

inline dom::DocumentPtr parsed(const QString &xml)
{
    dom::DocumentPtr document = dom::Document::create();
    document->setValidateOnParse(false);
    if (!document->loadXML(xml))
        qFatal("fixture does not parse: %s", qPrintable(document->parseError().reason));
    return document;
}

inline constexpr ShowKinds AllKinds{true, true, true, true, true};

// Walks a document into the tree, giving items to the kinds shown besides elements.
inline void walkInto(HVXMLDomTreeCtrl &tree, const dom::DocumentPtr &document, const ShowKinds &show = {})
{
    CTreeCursor noParent;
    CXmlDom::WalkTree(document, 0, tree, noParent, show);
}

// The first item, in document order, whose label is this.
inline CTreeCursor itemNamed(CTreeCtrlEx &tree, const QString &label)
{
    QList<CTreeCursor> stack;
    for (CTreeCursor root = tree.GetRootItem(); !root.IsEmpty(); root = root.GetNextSibling())
        stack << root;
    while (!stack.isEmpty()) {
        CTreeCursor item = stack.takeFirst();
        if (item.GetText() == label)
            return item;
        QList<CTreeCursor> children;
        for (CTreeCursor child = item.GetChild(); !child.IsEmpty(); child = child.GetNextSibling())
            children << child;
        stack = children + stack;
    }
    return {};
}
