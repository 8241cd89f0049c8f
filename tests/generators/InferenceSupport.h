#pragma once

#include "platform/dom/Dom.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXException.h"

#include <QDirIterator>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// Helpers of the inference tests: loading fixtures, a one-line outline of generated trees, and
// the oracles (libxml2's schema compiler through the DOM layer, xmllint for DTDs).
namespace inference {

inline dom::DocumentPtr loaded(const QString &xml)
{
    dom::DocumentPtr doc = dom::Document::create();
    doc->setValidateOnParse(false);
    if (!doc->loadXML(xml))
        qFatal("fixture does not load: %s", qPrintable(doc->parseError().reason));
    return doc;
}

// name[attributes sorted](children): elements only, so structure compares without layout.
inline QString outline(const dom::NodePtr &node)
{
    QStringList attributes;
    const dom::NamedNodeMapPtr map = node->attributes();
    for (long i = 0; map && i < map->length(); ++i)
        attributes << map->item(i)->nodeName() + QLatin1Char('=') + map->item(i)->nodeValue();
    std::sort(attributes.begin(), attributes.end());
    QStringList children;
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling())
        if (child->nodeType() == dom::NODE_ELEMENT)
            children << outline(child);
    QString text = node->nodeName();
    if (!attributes.isEmpty())
        text += QLatin1Char('[') + attributes.join(QLatin1Char(',')) + QLatin1Char(']');
    if (!children.isEmpty())
        text += QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
    return text;
}

// The outlines of the root's child elements, in order.
inline QString childOutlines(const dom::DocumentPtr &doc)
{
    QStringList children;
    for (dom::NodePtr child = doc->documentElement()->firstChild(); child; child = child->nextSibling())
        if (child->nodeType() == dom::NODE_ELEMENT)
            children << outline(child);
    return children.join(QLatin1Char(' '));
}

// Compiles the schema (XSD or XDR), with the schemas it imports, and validates the instance
// against it: empty when valid, else the validator's or compiler's reason.
inline QString validationError(const dom::DocumentPtr &instance, const dom::DocumentPtr &schema,
                               const QList<CXmlDom::ImportedSchema> &imported = {})
{
    const QString namespaceURI = instance->documentElement()->namespaceURI();
    try {
        dom::SchemaCachePtr cache = dom::SchemaCache::create();
        // Imported schemas may import the main one: they compile together, when validating.
        cache->setValidateOnLoad(imported.isEmpty());
        for (const CXmlDom::ImportedSchema &other : imported)
            cache->add(other.namespaceURI, other.document);
        cache->add(namespaceURI, schema);
        cache->validate();
        const dom::DocumentPtr copy = instance->cloneDocument(true);
        copy->setSchemas(cache);
        const dom::ParseError error = copy->validate();
        return error.errorCode == 0 ? QString() : QStringLiteral("invalid: ") + error.reason;
    } catch (const dom::ComError &e) {
        return QStringLiteral("does not compile: ") + e.description();
    }
}

// xmllint --valid on the instance with the DTD as its internal subset: empty when valid.
inline QString dtdValidationError(const dom::DocumentPtr &instance, const QString &dtd)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("instance.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the instance");
    const dom::ElementPtr root = instance->documentElement();
    file.write(QStringLiteral("<!DOCTYPE %1 [\n%2]>\n%3").arg(root->nodeName(), dtd, root->xml()).toUtf8());
    file.close();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--noout"), path});
    xmllint.waitForFinished(-1);
    return xmllint.exitCode() == 0 ? QString() : QString::fromUtf8(xmllint.readAllStandardError());
}

// Calls the check with every XML document under the folder that loads without its grammar;
// answers how many there were.
template <typename Check>
int forEachDocumentUnder(const QString &folder, Check check)
{
    QDirIterator files(folder, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        dom::DocumentPtr source = dom::Document::create();
        source->setValidateOnParse(false);
        source->setResolveExternals(false);
        if (!source->load(path) || !source->documentElement())
            continue;
        check(path, source);
        ++count;
    }
    return count;
}

// Runs the work and answers the message of the HVXException it raised (null when none).
template <typename Work>
QString failureOf(Work work)
{
    try {
        work();
    } catch (const HVXException &e) {
        return e.getMessage();
    }
    return {};
}

} // namespace inference
