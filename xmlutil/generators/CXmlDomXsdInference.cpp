// A W3C XML Schema inferred from one instance (see XsdInference): the schema of the root's
// namespace, and one imported schema for every other namespace the instance uses.
#include "xmlutil/CXmlDom.h"

#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/GeneratorFrame.h"
#include "xmlutil/generators/InstanceAsRead.h"
#include "xmlutil/generators/XsdInference.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The root's namespace is the schema's target namespace also when the root is not prefixed
// (a default namespace) or its prefix is the schema's own.
void bindRootNamespace(const dom::ElementPtr &root, const dom::ElementPtr &schema)
{
    const QString namespaceURI = root->namespaceURI();
    if (namespaceURI.isEmpty() || !schema->getAttribute(QStringLiteral("targetNamespace")).isNull())
        return;
    schema->setAttribute(QStringLiteral("targetNamespace"), namespaceURI);
    if (root->prefix().isEmpty() && schema->getAttribute(QStringLiteral("xmlns")).isNull())
        schema->setAttribute(QStringLiteral("xmlns"), namespaceURI);
}

// What the files of imported schemas are named after: the instance's file, else its root.
QString stemOf(const dom::NodePtr &node)
{
    const dom::DocumentPtr doc = node->ownerDocument();
    const QString url = doc ? doc->url() : QString();
    const QString path = QUrl(url).isLocalFile() ? QUrl(url).toLocalFile() : url;
    const QString stem = QFileInfo(path).completeBaseName();
    return stem.isEmpty() ? node->baseName() : stem;
}

void describe(XsdInference &inference, const dom::ElementPtr &element, const dom::ElementPtr &parent)
{
    generators::walkInstance(
        element, inference.contextOf(parent),
        [&](const dom::ElementPtr &at, const generators::ContentSummary &summary, XsdInference::Context &under) {
            return inference.enter(at, summary, under);
        },
        [](const dom::ElementPtr &, const XsdInference::Context &) {});
    inference.finish();
}

} // namespace

long CXmlDom::GenerateXSDSchema(dom::DocumentPtr &source, dom::DocumentPtr &out, bool header)
{
    QList<ImportedSchema> imported;
    return GenerateXSDSchema(source, out, header, imported);
}

long CXmlDom::GenerateXSDSchema(dom::DocumentPtr &source, dom::DocumentPtr &out, bool header,
                                QList<ImportedSchema> &imported)
{
    try {
        const dom::ElementPtr root = generators::instanceAsRead(generators::required(source))->documentElement();
        if (!root)
            throw HVXException(QStringLiteral("Error: XML document does not have a root element."));
        // The walk needs the schema root that only a new output document gets.
        if (out)
            generators::throwMissing();
        dom::ElementPtr schema;
        CreateXSDDocumentRoot(out, root->baseName(), schema, header);
        AddNamespacesFromSourceToTarget(root, schema);
        bindRootNamespace(root, schema);
        XsdSchemaSet set(schema, stemOf(root), header);
        XsdInference inference(set, root->ownerDocument());
        describe(inference, root, schema);
        imported.clear();
        for (int i = 1; i < set.count(); ++i)
            imported.append({set.member(i).targetNamespace, set.member(i).location, set.member(i).document});
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::GenerateXSDSchemaForElement(const dom::NodePtr &node, const dom::ElementPtr &parent,
                                          dom::DocumentPtr &out)
{
    try {
        const dom::ElementPtr element(generators::required(node));
        if (!element)
            return 0;
        generators::required(parent);
        XsdSchemaSet set(generators::required(generators::required(out)->documentElement()), stemOf(element), false);
        XsdInference inference(set, element->ownerDocument());
        describe(inference, element, parent);
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
