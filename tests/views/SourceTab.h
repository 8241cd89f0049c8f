#pragma once

#include "documents/CLexaraDoc.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "platform/dom/Document.h"
#include "platform/dom/NamedNodeMap.h"
#include "platform/dom/Serializer.h"
#include "platform/framework/PromptScript.h"
#include "tests/views/DocumentsFixture.h"
#include "views/source/CSourceView.h"
#include "views/source/SourceCommandIds.h"

// An XML document shown in a source view, as a document window shows it, with files in the
// fixture's temporary folder, scripted messages and preferences of its own.
struct SourceTab : DocumentsFixture
{
    fw::PromptScript prompts;
    CLexaraPreferences preferences;
    CLexaraDoc *doc = nullptr;
    CSourceView *view = nullptr;

    SourceTab() { setCurrentPreferences(&preferences); }
    ~SourceTab()
    {
        close();
        setCurrentPreferences(nullptr);
    }

    void close()
    {
        delete std::exchange(view, nullptr);
        delete std::exchange(doc, nullptr);
    }

    // Opens the file (a new document and view); the tree view is the active one.
    bool open(const QString &path)
    {
        close();
        doc = new CLexaraDoc;
        view = new CSourceView;
        if (!doc->onOpenDocument(path))
            return false;
        doc->setPathName(path, false);
        doc->addView(view);
        view->onInitialUpdate();
        return true;
    }

    bool open(const QByteArray &xml, const QString &name = QStringLiteral("doc.xml")) { return open(write(name, xml)); }

    void enter() { view->onActivateView(true, view, nullptr); }

    // False keeps the user on the tab.
    bool leave()
    {
        if (!view->UpdateDOMFromText())
            return false;
        doc->m_nActiveView = TreeViewTab;
        return true;
    }

    // Replaces the whole text as the user would.
    void type(const QString &text)
    {
        view->selectAll();
        view->replaceSelectedText(text);
    }

    int caretLine() const
    {
        int line = -1;
        int index = -1;
        view->getCursorPosition(&line, &index);
        return line;
    }

    QByteArray domText() const { return dom::Serializer::serialize(doc->GetDom()->rawNode()); }

    // The DOM's nodes as a tree of kinds, names, namespaces and values; where the parser
    // dropped white space plays no part.
    QString domStructure() const { return structure(doc->GetDom()); }

    static QString structure(const dom::NodePtr &node)
    {
        QString out = QStringLiteral("%1 %2 {%3} [%4]")
                          .arg(node->nodeType())
                          .arg(node->nodeName(), node->namespaceURI(), node->nodeValue());
        if (const dom::NamedNodeMapPtr attributes = node->attributes())
            for (long i = 0; i < attributes->length(); ++i)
                out += QLatin1Char(' ') + structure(attributes->item(i));
        out += QLatin1Char('(');
        for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling())
            out += structure(child);
        return out + QLatin1Char(')');
    }
};
