#pragma once

#include "platform/dom/Dom.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// Small helpers of the generator tests: fixture files, loaded documents and xmllint as oracle.
namespace generatortest {

inline QString writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

inline dom::DocumentPtr loaded(const QString &xml)
{
    dom::DocumentPtr document = dom::Document::create();
    if (!document->loadXML(xml))
        qFatal("does not load: %s", qPrintable(document->parseError().reason));
    return document;
}

inline bool haveXmllint()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty();
}

// xmllint's complaints (empty when it accepts); the arguments name what to check and how.
inline QString xmllintErrors(const QStringList &arguments)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  QStringList{QStringLiteral("--noout"), QStringLiteral("--nonet")} + arguments);
    if (!xmllint.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    return xmllint.exitCode() == 0 ? QString() : QString::fromUtf8(xmllint.readAllStandardError());
}

// The element's attributes as name=value, in order, namespace declarations included.
inline QStringList attributesOf(const dom::NodePtr &node)
{
    QStringList list;
    const dom::NamedNodeMapPtr attributes = node->attributes();
    for (long i = 0, n = attributes ? attributes->length() : 0; i < n; ++i)
        list << attributes->item(i)->nodeName() + QLatin1Char('=') + attributes->item(i)->nodeValue();
    return list;
}

// The element children's names.
inline QStringList childNames(const dom::NodePtr &node)
{
    QStringList names;
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == dom::NODE_ELEMENT)
            names << child->nodeName();
    }
    return names;
}

// A compact outline of an element tree: name[attr=value,...](children) with text as 'text'.
inline QString outline(const dom::NodePtr &node)
{
    QString text = node->nodeName();
    const QStringList attributes = attributesOf(node);
    if (!attributes.isEmpty())
        text += QLatin1Char('[') + attributes.join(QLatin1Char(',')) + QLatin1Char(']');
    QStringList parts;
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == dom::NODE_ELEMENT)
            parts << outline(child);
        else if (child->nodeType() == dom::NODE_TEXT && !child->nodeValue().isEmpty())
            parts << QLatin1Char('\'') + child->nodeValue() + QLatin1Char('\'');
    }
    if (!parts.isEmpty())
        text += QLatin1Char('(') + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
    return text;
}

} // namespace generatortest
