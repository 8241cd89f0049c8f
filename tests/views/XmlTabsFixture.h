/*
 * Runs XML documents through a document manager and template, in a frame that also implements the
 * window interface the documents talk to. The template gets a factory for that frame;
 * onCreateClient builds the views, adds them to the document and registers the frame with
 * SetWindow, which is how frameOf later gets from a document back to its frame. A tab is known
 * only by its position in the frame's view list.
 */
#pragma once

#include "documents/CLexaraDoc.h"
#include "documents/DtdSaved.h"
#include "documents/XmlDocTemplate.h"
#include "documents/XmlDocumentWindow.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "platform/framework/ChildFrame.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/DocTemplate.h"
#include "tests/views/TestFolder.h"
#include "views/PlaceholderView.h"
#include "views/dtd/CDTDView.h"
#include "views/preview/CLexaraPreview.h"
#include "views/schema/CSchemaView.h"

#include <QStackedWidget>

// A document window with the preview, schema and DTD tabs (the tree and source tabs stand in
// as placeholders): tabs switch by activating their views, labels are kept per tab.
class XmlTabsFrame : public fw::ChildFrame, public XmlDocumentWindow
{
public:
    // An index outside the list reaches setActiveView as a null view, since QList::value does not
    // assert.
    void ActivateTab(int index) override { setActiveView(m_views.value(index), true); }
    void ActivateTabDiscarding(int index) override { ActivateTab(index); }
    void ShowTab(int, bool) override {}
    // Gives -1 when the active view is not one of the tabs.
    int GetActiveTab() const override { return int(m_views.indexOf(activeView())); }
    void SetTabLabel(int index, const QString &label) override { m_labels[index] = label; }
    QString GetTabLabel(int index) const override { return m_labels.value(index); }
    void RebuildTree() override {}
    void ClearTree() override {}
    long CommitNodeChanges() override { return 0; }
    void GoToErrorLine(int, int) override {}

    template <class View>
    View *tab(int index) const
    {
        // Null means either that there is no such tab or that its view is of another class.
        return dynamic_cast<View *>(m_views.value(index));
    }

protected:
    bool onCreateClient(const CreateContext &context) override
    {
        auto *stack = new QStackedWidget;
        setWidget(stack);
        // The positions here are the tab indexes that ActivateTab, GetActiveTab and the label
        // calls use, so a view added or moved needs the same change in the labels below, which the
        // loop reads by the same index.
        m_views = {new PlaceholderView(QStringLiteral("TreeView"), TreeViewTab),
                   new PlaceholderView(QStringLiteral("SourceView"), SourceViewTab), new CLexaraPreview,
                   new CSchemaView, new CDTDView};
        const char *labels[] = {"TreeView", "SourceView", "PreView", "SchemaView", "DTDView"};
        for (int i = 0; i < m_views.size(); ++i) {
            stack->addWidget(m_views[i]->widget());
            context.document->addView(m_views[i]);
            m_labels[i] = QString::fromLatin1(labels[i]);
        }
        setActiveView(m_views.first(), false);
        if (auto *doc = qobject_cast<CLexaraDoc *>(context.document))
            doc->SetWindow(this);
        return true;
    }

private:
    QList<fw::View *> m_views;
    QHash<int, QString> m_labels;
};

// XML documents in such windows, with the preferences in place, files in a temporary folder
// and every DTD save reaching the other documents as in the program.
struct XmlTabsFixture : TestFolder
{
    XmlTabsFixture()
    {
        setCurrentPreferences(&preferences);
        xmlTemplate = createXmlDocTemplate([] { return new XmlTabsFrame; });
        manager.addTemplate(xmlTemplate);
        QObject::connect(&manager, &fw::DocManager::documentSaved, [this](fw::Document *savedBy, const QString &path) {
            reloadDtdDocuments(manager.documents(), savedBy, path);
        });
    }
    ~XmlTabsFixture()
    {
        // The documents must close while the preferences are still set. Left to the manager's own
        // destructor, they would go only after this body had cleared them.
        manager.closeAllDocuments();
        setCurrentPreferences(nullptr);
    }

    CLexaraDoc *open(const QString &path) { return qobject_cast<CLexaraDoc *>(manager.openDocumentFile(path, false)); }
    // The document must have come from open, because the cast result is dereferenced without a
    // check.
    static XmlTabsFrame &frameOf(CLexaraDoc *doc) { return *dynamic_cast<XmlTabsFrame *>(doc->GetWindow()); }
    template <class View>
    static View *tab(CLexaraDoc *doc, int index)
    {
        return frameOf(doc).tab<View>(index);
    }

    // Declared before the manager and therefore destroyed after it.
    CLexaraPreferences preferences;
    fw::DocManager manager;
    fw::DocTemplate *xmlTemplate = nullptr;
};
