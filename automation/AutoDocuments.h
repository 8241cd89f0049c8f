#pragma once

#include "automation/AutoObject.h"

#include <QDBusVariant>
#include <QList>
#include <QPointer>

class AutoApplication;
class AutoDocument;
class CLexaraDoc;

// A client's list of the open XML documents, most recently opened first. The list is brought
// up to date at the start of every member that reads it: a document opened since gets its
// object at the front, the object of a closed one leaves the list (a client may still hold it).
class AutoDocuments : public AutoObject
{
    Q_OBJECT

public:
    AutoDocuments(ObjectModel &model, const QString &path, AutoApplication *application);

    AutoApplication &application() const { return *m_application; }
    // A new object for the document of the active window, not listed; null with the error.
    AutoDocument *makeActiveDocument(QString *error);

    QDBusObjectPath Add(int DOCTYPE);
    QDBusObjectPath Item(const QDBusVariant &index);
    QDBusObjectPath Open(const QString &filename);
    int get_Count();
    QDBusObjectPath get_ActiveDocument();
    QList<QDBusObjectPath> get__NewEnum();
    QDBusObjectPath get_Application();
    QDBusObjectPath NewXMLFromXSD(const QString &xsdFile);
    void CloseAll();

private:
    void synchronise();
    // The listed object of the document; null when it has none.
    AutoDocument *objectOf(CLexaraDoc *document);
    AutoDocument *makeDocument(CLexaraDoc *document);

    AutoApplication *m_application;
    QList<QPointer<AutoDocument>> m_list;
};
