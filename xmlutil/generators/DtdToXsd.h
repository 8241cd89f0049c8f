#pragma once

#include "platform/dom/Dom.h"
#include "platform/dtdparser/DTDDocument.h"
#include "xmlutil/generators/DtdNamespaces.h"
#include "xmlutil/generators/XsdSchemaSet.h"

#include <QHash>
#include <QSet>

// One conversion of a parsed DTD into XML Schema documents, one for each namespace the DTD puts
// elements in: a named complex type per element with content or attributes, made the first time
// the walk reaches the element (which ends the walk on recursive models), groups nested as the
// DTD nests them. An element of another namespace than the type holding it is referred to by its
// global declaration.
class DtdToXsd
{
public:
    DtdToXsd(const dtd::DTDDocument &dtd, const DtdNamespaces &names, XsdSchemaSet &schemas)
        : m_dtd(dtd)
        , m_names(names)
        , m_schemas(schemas)
    {}

    // The main schema imports the schema of every other namespace, so that it validates a
    // document starting with any element.
    void importAll();
    // The element's global declaration in the schema of its namespace; null when that schema
    // declares the name already.
    dom::ElementPtr declareGlobally(const dtd::DTDElement &element);

    // The element's content may hold elements (it names one, or is ANY).
    static bool holdsElements(const dtd::DTDElement &element);

private:
    // The element's declaration in container, which belongs to the schema `member`.
    dom::ElementPtr ConvertDtdElementToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &container,
                                                 int member);
    // The name of the element's type in its own schema; its complex type is made on first use.
    QString typeOf(const dtd::DTDElement &element);
    // The element that receives the attributes, or null when they are not declared.
    dom::ElementPtr ConvertElementCardinalToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &type,
                                                      int member);
    dom::ElementPtr ConvertChoiceOrSeqOrMixedToXSDSchema(const dtd::DTDItem &item, const dom::ElementPtr &container,
                                                         int member);
    void ConvertChildListToXSDSchema(const dtd::DTDItem &group, const dom::ElementPtr &target, int member);
    // Whether some content matches the item once: a particle that needs an element the DTD does
    // not declare matches nothing, and leaving it out keeps the model as the DTD means it.
    bool matchesOnce(const dtd::DTDItem &item) const;
    static void ConvertDTDCardinalityToXSDOccurrence(dtd::DTDCardinal cardinal, const dom::ElementPtr &target);
    void ConvertAttributesToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &target, int member);
    // The schema of the element's namespace, made when new.
    int memberOf(const dtd::DTDElement &element) { return memberFor(m_names.of(element.getName()).namespaceURI); }
    int memberFor(const QString &namespaceURI);
    dom::DocumentPtr documentOf(int member) { return m_schemas.member(member).document; }

    const dtd::DTDDocument &m_dtd;
    const DtdNamespaces &m_names;
    XsdSchemaSet &m_schemas;
    QHash<QString, QString> m_typeNames;       // element name -> its type's name
    QHash<int, QSet<QString>> m_typeNamesUsed; // per schema
    QSet<QString> m_globals;                   // namespace|local name declared globally
};
