#pragma once

#include "automation/AutoObject.h"

#include <QDBusVariant>
#include <QPointer>

class AutoDocuments;
class AutoListView;
class AutoTabView;
class AutoXMLDOMDocument;
class CLexaraDoc;
class XmlDocumentWindow;

// One XML document and the objects of its tabs and property grid. It may outlive its
// document; then every member fails with "Invalid XML Document".
class AutoDocument : public AutoObject
{
    Q_OBJECT

public:
    AutoDocument(ObjectModel &model, const QString &path, AutoDocuments *documents, CLexaraDoc *document);

    bool isPinned() const override { return m_listed; }
    void setListed(bool listed) { m_listed = listed; }
    // The document while it is open; null once it closed.
    CLexaraDoc *document() const;
    XmlDocumentWindow *window() const;

    void Close();
    void Close(const QDBusVariant &vbSave);
    QDBusObjectPath get_TreeView();
    QDBusObjectPath get_SourceView();
    QDBusObjectPath get_Preview();
    QDBusObjectPath get_DTDView();
    QDBusObjectPath get_XMLDOMDocument();
    QDBusObjectPath get_ListView();
    QDBusObjectPath get_Application();
    QString get_Title();
    void put_Title(const QString &newVal);
    QString get_Path();
    void put_Path(const QString &newVal);
    int get_Type();
    int get_ActiveView();
    void put_ActiveView(int newVal);
    void Maximize();
    void Restore();

private:
    QDBusObjectPath handChild(AutoObject *child);

    AutoDocuments *m_documents;
    QPointer<CLexaraDoc> m_document;
    bool m_listed = false;
    AutoTabView *m_treeView;
    AutoTabView *m_sourceView;
    AutoTabView *m_preview;
    AutoTabView *m_dtdView;
    AutoListView *m_listView;
    AutoXMLDOMDocument *m_dom;
};
