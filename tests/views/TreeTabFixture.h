#pragma once

#include "documents/CLexaraDoc.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "platform/grid/CGridCtrl.h"
#include "views/tree/CLexaraGridView.h"
#include "views/tree/CLexaraTreeView.h"
#include "views/tree/CLexaraView.h"

#include <QFile>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

// The TreeView tab of one XML document: tree, property grid and node text pane in a shown
// window, the document loaded from a file of a private folder, with the tree-view settings
// given.
// Which node kinds are grid rows (true, as by default) rather than tree items.
struct TreeTabKinds
{
    bool attributes = true, text = true, comments = true, pis = true, cdata = true;

    // The kinds named by letters (A T C P D) as tree items, the others as grid rows.
    static TreeTabKinds asItems(const QString &letters)
    {
        return {!letters.contains(u'A'), !letters.contains(u'T'), !letters.contains(u'C'), !letters.contains(u'P'),
                !letters.contains(u'D')};
    }
};

struct TreeTab
{
    using Kinds = TreeTabKinds;

    explicit TreeTab(const QByteArray &xml, Kinds kinds = {}, const QString &name = QStringLiteral("doc.xml"))
    {
        preferences.m_bTreeAttributes = kinds.attributes;
        preferences.m_bTreeText = kinds.text;
        preferences.m_bTreeComments = kinds.comments;
        preferences.m_bTreePI = kinds.pis;
        preferences.m_bTreeCDATA = kinds.cdata;
        setCurrentPreferences(&preferences);
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
            qFatal("cannot write %s", qPrintable(path));
        file.close();
        doc.setPathName(path, false);
        doc.LoadXml(path);
        auto *right = new QSplitter(Qt::Vertical);
        window.addWidget(tree);
        window.addWidget(right);
        right->addWidget(grid);
        right->addWidget(pane);
        for (fw::View *view :
             {static_cast<fw::View *>(tree), static_cast<fw::View *>(grid), static_cast<fw::View *>(pane)})
            doc.addView(view);
        grid->onInitialUpdate();
        window.resize(800, 500);
        window.show();
        tree->onActivateView(true, tree, tree);
    }
    ~TreeTab()
    {
        for (fw::View *view :
             {static_cast<fw::View *>(tree), static_cast<fw::View *>(grid), static_cast<fw::View *>(pane)})
            doc.removeView(view);
        setCurrentPreferences(nullptr);
    }

    // The item reached from the document item by labels, "a/b/#comment"; "" is the document.
    CTreeCursor item(const QString &path) const
    {
        CTreeCursor at = tree->GetRootItem();
        for (const QString &label : path.split(u'/', Qt::SkipEmptyParts)) {
            at = at.GetChild();
            while (!at.IsEmpty() && at.GetText() != label)
                at = at.GetNextSibling();
        }
        return at;
    }
    void select(const QString &path)
    {
        CTreeCursor at = item(path);
        QVERIFY2(!at.IsEmpty(), qPrintable(path));
        at.Select();
    }

    // The items as "label(child,child)" from the document item down.
    QString outline(const CTreeCursor &from) const
    {
        QString text = from.GetText();
        QStringList children;
        for (CTreeCursor child = from.GetChild(); !child.IsEmpty(); child = child.GetNextSibling())
            children << outline(child);
        return children.isEmpty() ? text : text + u'(' + children.join(u',') + u')';
    }
    QString outline() const { return outline(tree->GetRootItem()); }

    // The grid's rows as "Type|Name|Value".
    QStringList rows() const
    {
        QStringList texts;
        CGridCtrl &g = grid->grid();
        for (int row = g.GetFixedRowCount(); row < g.GetRowCount(); ++row)
            texts << g.GetItemText(row, 0) + u'|' + g.GetItemText(row, 1) + u'|' + g.GetItemText(row, 2);
        return texts;
    }
    // The grid row (counted from 1 under the header) whose Name or Value cell reads the text.
    int rowWith(const QString &text) const
    {
        CGridCtrl &g = grid->grid();
        for (int row = g.GetFixedRowCount(); row < g.GetRowCount(); ++row) {
            if (g.GetItemText(row, 1) == text || g.GetItemText(row, 2) == text)
                return row;
        }
        return -1;
    }

    // The document element as the DOM writes it.
    QString xml() const { return doc.GetDom()->documentElement()->xml(); }

    CLexaraPreferences preferences;
    QTemporaryDir folder;
    CLexaraDoc doc;
    QSplitter window;
    CLexaraTreeView *tree = new CLexaraTreeView;
    CLexaraGridView *grid = new CLexaraGridView;
    CLexaraView *pane = new CLexaraView;
};
