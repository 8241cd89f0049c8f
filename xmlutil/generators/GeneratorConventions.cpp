// The frame the generators share: the header comment, the start of a generated document, the
// XML Schema output root and the namespace copy onto a generated root.
#include "xmlutil/CXmlDom.h"

#include "platform/settings/RegistryKey.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/GeneratorFrame.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QDateTime>
#include <QLocale>
#include <QSettings>

namespace {

const QString suffixKey = QStringLiteral("Software/Halvery/Lexara/Generators/HeaderSuffix");
const QString defaultSuffix = QStringLiteral(" (https://www.halvery.com)");
// The colon is part of the match, so a default xmlns declaration does not pass for a prefixed one.
const QString prefixedDeclaration = QStringLiteral("xmlns:");
const QString targetNamespace = QStringLiteral("targetNamespace");

} // namespace

// Must run before a root is appended, because the XML declaration has to come first and the header
// comment is meant to precede the root. A null document is created and handed back through the
// reference.
void generators::startDocument(dom::DocumentPtr &doc, bool header)
{
    if (!doc)
        HVXmlDom::CreateDOMDocument(doc);
    HVXmlDom::AddVersionPI(doc);
    if (header)
        doc->appendChild(doc->createComment(CXmlDom::headerComment()));
}

void generators::throwMissing()
{
    throw dom::ComError(E_POINTER);
}

// Text, comments and other nodes before the element are skipped; null when there is no element
// child.
dom::ElementPtr generators::firstChildElement(const dom::NodePtr &node)
{
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling())
        if (child->nodeType() == dom::NODE_ELEMENT)
            return dom::ElementPtr(child);
    return {};
}

QString CXmlDom::headerComment()
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    // Uses the default locale's short formats, so the comment differs between machines and from
    // run to run.
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                          + locale.toString(now.time(), QLocale::ShortFormat);
    const QString suffix = settings::openStore(HKEY_CURRENT_USER)->value(suffixKey, defaultSuffix).toString();
    // All three values go in through one arg call, so a "%1" within the configured suffix is not
    // taken for a placeholder.
    return QStringLiteral(" Generated %1 by %2%3 ").arg(stamp, QStringLiteral("Halvery XML Tools"), suffix);
}

void CXmlDom::CreateXSDDocumentRoot(dom::DocumentPtr &doc, const QString &name, dom::ElementPtr &root, bool header)
{
    try {
        generators::startDocument(doc, header);
        root = CXMLNameUtil::CreateXSDschema(doc, name, QString(), false, generators::xsdNamespace);
        doc->appendChild(root);
    }
    LEXARA_CATCH_AND_RETHROW
}

// A declaration the target already has for a prefix is kept: the target's own names (a
// schema's "xsd") must keep meaning what they meant.
long CXmlDom::AddNamespacesFromSourceToTarget(const dom::ElementPtr &source, const dom::ElementPtr &target)
{
    try {
        // Tested before the target, so a null source is a quiet no-op whatever the target is.
        if (!source)
            return 0;
        generators::required(target);
        const dom::NamedNodeMapPtr attributes = source->attributes();
        for (long i = 0; i < attributes->length(); ++i) {
            const dom::NodePtr attribute = attributes->item(i);
            const QString name = attribute->nodeName();
            const QString value = attribute->nodeValue();
            // Skips ordinary attributes, default namespace declarations and prefixes bound to the
            // XML Schema namespace.
            if (!name.startsWith(prefixedDeclaration) || name.size() == prefixedDeclaration.size()
                || value == generators::xsdNamespace)
                continue;
            // Null means absent, so a declaration that is present is kept whatever its value.
            if (target->getAttribute(name).isNull())
                target->setAttribute(name, value);
            const bool bindsSourcePrefix = name.mid(prefixedDeclaration.size()) == source->prefix();
            // A source <p:order xmlns:p="urn:o"> gives the target targetNamespace="urn:o". That
            // holds only if p means the same in the target and no target namespace is set yet. A
            // source without a prefix sets none.
            if (bindsSourcePrefix && target->getAttribute(name) == value
                && target->getAttribute(targetNamespace).isNull())
                target->setAttribute(targetNamespace, value);
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
