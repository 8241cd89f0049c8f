/*
 * Rewrites a schema's text so that heavily repeated local element names become distinct, and turns
 * them back in messages. distinctLocalNames parses the text with libxml2, collects the local
 * declarations with their scopes, counts each name, renames in the tree and writes the tree out.
 * Text that cannot be parsed, or has no name frequent enough, is returned unchanged.
 */
#include "platform/som/DistinctLocalNames.h"

#include <QRegularExpression>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <vector>

namespace som {

namespace {

// Past this many local declarations of one name the compile's chains grow long enough to matter.
constexpr int SharedNameLimit = 64;
// A name character no schema writer types: what follows it numbers the type.
const QString separator = QStringLiteral("\u00B7\u0387");

bool isSchemaElement(const xmlNode *node, const char *localName)
{
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href
           && xmlStrEqual(node->ns->href, BAD_CAST "http://www.w3.org/2001/XMLSchema")
           && xmlStrEqual(node->name, BAD_CAST localName);
}

// The local element declarations of the document, with the type or group each belongs to.
struct Local
{
    xmlNode *declaration;
    const xmlNode *scope;
};

std::vector<Local> localDeclarations(xmlNode *root)
{
    std::vector<Local> locals;
    // An explicit stack keeps deep nesting off the call stack. Children are visited last first,
    // which does not matter because the numbers need only differ between scopes.
    std::vector<std::pair<xmlNode *, const xmlNode *>> stack{{root, nullptr}};
    while (!stack.empty()) {
        auto [node, scope] = stack.back();
        stack.pop_back();
        // The innermost type or group wins, so an anonymous type nested in another is a scope of
        // its own.
        if (isSchemaElement(node, "complexType") || isSchemaElement(node, "group"))
            scope = node;
        // Global elements have no scope and references have no name attribute, so both keep their
        // names.
        if (scope && isSchemaElement(node, "element") && xmlHasProp(node, BAD_CAST "name"))
            locals.push_back({node, scope});
        for (xmlNode *child = node->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                stack.push_back({child, scope});
    }
    return locals;
}

QString nameOf(xmlNode *declaration)
{
    xmlChar *name = xmlGetProp(declaration, BAD_CAST "name");
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(name));
    xmlFree(name);
    return text;
}

} // namespace

QString DistinctLocalNames::restored(QString message) const
{
    // With nothing renamed, a message that happens to hold the separator must stay as it is.
    if (original.isEmpty())
        return message;
    static const QRegularExpression numbering(separator + QStringLiteral("\\d+"));
    return message.remove(numbering);
}

DistinctLocalNames distinctLocalNames(const QByteArray &text)
{
    DistinctLocalNames result{text, {}};
    xmlDocPtr doc = xmlReadMemory(text.constData(), int(text.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc)
        return result;
    const std::vector<Local> locals = localDeclarations(xmlDocGetRootElement(doc));
    QHash<QString, int> uses;
    for (const Local &local : locals)
        ++uses[nameOf(local.declaration)];
    QHash<const xmlNode *, int> scopes;
    for (const Local &local : locals) {
        const QString name = nameOf(local.declaration);
        // 63 declarations of a name leave it alone; 64 rename every one of them.
        if (uses.value(name) < SharedNameLimit)
            continue;
        auto known = scopes.constFind(local.scope);
        if (known == scopes.cend())
            known = scopes.insert(local.scope, int(scopes.size()));
        const int scope = *known;
        // An "id" in the third scope to be numbered becomes "id", the separator and "2"; other
        // renamed names in that scope get 2 as well.
        const QString compiled = name + separator + QString::number(scope);
        result.original.insert(compiled, name);
        xmlSetProp(local.declaration, BAD_CAST "name", BAD_CAST compiled.toUtf8().constData());
    }
    if (!result.original.isEmpty()) {
        xmlChar *bytes = nullptr;
        int size = 0;
        xmlDocDumpMemoryEnc(doc, &bytes, &size, "UTF-8");
        result.text = QByteArray(reinterpret_cast<const char *>(bytes), size);
        xmlFree(bytes);
    }
    xmlFreeDoc(doc);
    return result;
}

} // namespace som
