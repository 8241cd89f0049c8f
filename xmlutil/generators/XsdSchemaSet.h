#pragma once

#include "platform/dom/Dom.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The documents of an inferred W3C XML Schema: the main one, for the namespace of the instance
// root, and one for each other namespace that an element or an attribute of the instance is
// in. A document that names something of another namespace imports that namespace; each
// document's location (the instance's name, or its root's, with the namespace's prefix, beside
// the main schema) is named by the first import of its namespace.
class XsdSchemaSet
{
public:
    struct Member
    {
        QString targetNamespace; // empty: no namespace
        dom::DocumentPtr document;
        dom::ElementPtr schema;
        QString location;                 // empty for the main document
        QHash<QString, QString> prefixes; // namespace -> prefix declared on the schema root
        QSet<QString> imported;
        dom::NodePtr lastImport;
    };

    static const QString xmlNamespace;
    static const QString instanceNamespace;

    // The main member is the schema root given; stem names the other members' files.
    XsdSchemaSet(const dom::ElementPtr &mainSchema, const QString &stem, bool header);

    Member &member(int index) { return m_members[index]; }
    int count() const { return int(m_members.size()); }
    // The member of the namespace, made when new.
    int memberFor(const QString &namespaceURI);
    // The instance's own prefix for a namespace (the first met), used when a member has to
    // declare one.
    void notePrefix(const QString &namespaceURI, const QString &prefix);
    // A reference from member `from` to a name of the namespace, as prefix:local (a plain name
    // when the member's default namespace is that namespace, and for no namespace, which a member
    // with a default namespace must undeclare where the name stands); imports what it refers to.
    QString qualified(int from, const QString &namespaceURI, const QString &localName);

    // Member `from` imports the namespace (a member of its own, made when new).
    void import(int from, const QString &namespaceURI);

private:
    QString prefixIn(Member &member, const QString &namespaceURI);
    QString locationFor(const QString &namespaceURI);

    QList<Member> m_members;
    QHash<QString, int> m_byNamespace;
    QHash<QString, QString> m_instancePrefixes;
    QSet<QString> m_locations;
    QSet<QString> m_located; // namespaces an import names the location of
    QString m_stem;
    bool m_header;
};
