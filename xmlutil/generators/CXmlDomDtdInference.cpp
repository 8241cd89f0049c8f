// A DTD inferred from an instance, delivered as a DTD description document and as DTD text. The
// instance's schema is inferred first and stays in memory; the schema walk writes the
// description from it, and the text is read off the description.
#include "xmlutil/CXmlDom.h"

#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/GeneratorFrame.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QSet>

namespace {

const QString NameAttribute = QStringLiteral("name");
const QString Cardinality = QStringLiteral("cardinality");
const QString ElementTag = QStringLiteral("Element");
const QString ContentAttributeTag = QStringLiteral("ContentAttribute");
const QString LineEnd = QStringLiteral("\r\n");

bool isEntry(const dom::NodePtr &node)
{
    return node->nodeType() == dom::NODE_ELEMENT && node->nodeName() == ElementTag;
}

} // namespace

long CXmlDom::GenerateDTDFromXMLUsingSOM(dom::DocumentPtr &xml, dom::DocumentPtr &description, QString &dtd,
                                         const QString &, bool header)
{
    try {
        if (!xml)
            throw HVXException(QStringLiteral("Invalid XML Document"));
        dom::DocumentPtr schema;
        GenerateXSDSchema(xml, schema, true);
        const long status = GenerateDTDFromXsdUsingSOM(schema, description);
        if (!description)
            return status;
        dtd.clear();
        QList<dom::ElementPtr> entries;
        if (const dom::ElementPtr root = description->documentElement())
            for (dom::NodePtr child = root->firstChild(); child; child = child->nextSibling())
                if (isEntry(child))
                    entries << dom::ElementPtr(child);
        if (entries.isEmpty())
            return status;
        if (header)
            dtd += QStringLiteral("<!--") + headerComment() + QStringLiteral("-->") + LineEnd;
        GenerateDTDElementTag(entries, dtd);
        GenerateDTDAttributeTag(entries, dtd);
        return status;
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::GenerateDTDFromXsdUsingSOM(dom::DocumentPtr &schema, dom::DocumentPtr &description)
{
    try {
        const dom::ElementPtr schemaRoot = generators::required(generators::required(schema)->documentElement());
        if (!description)
            generators::startDocument(description, true);
        description->setPreserveWhiteSpace(true);
        const dom::ElementPtr root = description->createElement(QStringLiteral("DTDDOM"));
        description->appendChild(root);
        AddNamespacesFromSourceToTarget(schemaRoot, root);
        dom::NodePtr output = root;
        ProcessXsdUsingSOM(schema, output, XSDToDTD, QString());
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// An element described without content (its first entry has none) is declared EMPTY, so that
// its attribute list never names an undeclared element. Later entries of a name stay silent.
long CXmlDom::GenerateDTDElementTag(const QList<dom::ElementPtr> &entries, QString &dtd)
{
    try {
        QSet<QString> declared;
        for (const dom::ElementPtr &entry : entries) {
            const QString name = entry->getAttribute(NameAttribute);
            QString model;
            for (dom::NodePtr child = entry->firstChild(); child; child = child->nextSibling())
                if (child->nodeType() == dom::NODE_ELEMENT && child->nodeName() != ContentAttributeTag)
                    model += dom::ElementPtr(child)->getAttribute(NameAttribute)
                             + dom::ElementPtr(child)->getAttribute(Cardinality);
            const bool first = !declared.contains(name);
            declared.insert(name);
            if (model.isEmpty() && first)
                model = QStringLiteral("EMPTY");
            if (!model.isEmpty())
                dtd += QStringLiteral("<!ELEMENT ") + name + QLatin1Char(' ') + model + QLatin1Char('>') + LineEnd;
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::GenerateDTDAttributeTag(const QList<dom::ElementPtr> &entries, QString &dtd)
{
    try {
        for (const dom::ElementPtr &entry : entries) {
            const QString name = entry->getAttribute(NameAttribute);
            for (dom::NodePtr child = entry->firstChild(); child; child = child->nextSibling())
                if (child->nodeType() == dom::NODE_ELEMENT && child->nodeName() == ContentAttributeTag)
                    dtd += QStringLiteral("<!ATTLIST ") + name + QLatin1Char(' ')
                           + dom::ElementPtr(child)->getAttribute(NameAttribute) + QStringLiteral(" CDATA #REQUIRED>")
                           + LineEnd;
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
