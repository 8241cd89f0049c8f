#pragma once

#include "platform/dtdparser/DTDDocument.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The namespace each element a DTD declares is in, in the documents valid against the DTD. A
// namespace declaration is an attribute there, so one the DTD gives a value (#FIXED or a default)
// holds in its element and in every element that element's content model reaches, until one
// of them declares the prefix again. An element reached from several sides takes the namespaces
// of the first side a breadth-first walk comes from, starting at the elements that fix a default
// namespace; a prefix bound nowhere on the way takes the first binding the DTD gives it (an
// unprefixed name, no namespace).
class DtdNamespaces
{
public:
    struct Name
    {
        QString namespaceURI;
        QString localName;
    };

    explicit DtdNamespaces(const dtd::DTDDocument &dtd);

    // The element's expanded name; a name the DTD does not declare is taken as unqualified.
    Name of(const QString &elementName) const;
    // The prefix a document of the DTD first binds to the namespace; empty for one only ever
    // bound as the default.
    QString prefixOf(const QString &namespaceURI) const;
    // The prefix (other than xml) is bound where the element stands.
    bool binds(const QString &elementName, const QString &prefix) const;
    // The namespaces of the declared elements, in the order of the declarations.
    QStringList namespaces() const;

private:
    using Scope = QHash<QString, QString>; // prefix ("" for the default) -> namespace

    void walkFrom(const dtd::DTDElement &start, const Scope &inherited);

    const dtd::DTDDocument &m_dtd;
    QHash<QString, Name> m_names;
    QHash<QString, Scope> m_scopes;
    Scope m_firstBindings;
    QHash<QString, QString> m_prefixes;
};
