/*
 * Extracts the names a stylesheet imports from its bytes, reading them as XSLT when the root
 * element is in the XSLT namespace and as CSS otherwise. Names come back in text order, unresolved
 * and with repeats kept, so resolving them and stopping import loops is left to the caller.
 */
#include "views/preview/StylesheetImports.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <optional>

namespace {

const QString kXsltNamespace = QStringLiteral("http://www.w3.org/1999/XSL/Transform");

// None when the text is not an XSLT stylesheet. The reader loads no external declarations.
std::optional<QStringList> xsltImports(const QByteArray &text)
{
    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement() || reader.namespaceUri() != kXsltNamespace)
        return std::nullopt;
    QStringList names;
    // Malformed XML also ends the loop, as atEnd() turns true on an error; names found before it
    // are kept.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.namespaceUri() == kXsltNamespace
            && (reader.name() == u"import" || reader.name() == u"include")
            && !reader.attributes().value(QLatin1String("href")).isEmpty())
            names.append(reader.attributes().value(QLatin1String("href")).toString());
    }
    return names;
}

QStringList cssImports(const QByteArray &text)
{
    // @import "a.css"; @import 'a.css'; @import url(a.css); @import url("a.css") screen;
    static const QRegularExpression importRule(QStringLiteral(R"(@import\s+(?:url\(\s*)?["']?([^"'()\s;]+))"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression comment(QStringLiteral(R"(/\*.*?\*/)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString css = QString::fromUtf8(text);
    css.remove(comment);
    QStringList names;
    for (const QRegularExpressionMatch &match : importRule.globalMatch(css))
        names.append(match.captured(1));
    return names;
}

} // namespace

QStringList stylesheetImports(const QByteArray &text)
{
    // An XSLT stylesheet without imports gives an empty list, not nullopt, so the CSS names are
    // not used for it.
    return xsltImports(text).value_or(cssImports(text));
}
