/*
 * Builds the template for XML documents, with the extensions taken from the preferences and the
 * frame from the caller.
 */
#include "documents/XmlDocTemplate.h"

#include "documents/CLexaraDoc.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"

fw::DocTemplate *createXmlDocTemplate(fw::DocTemplate::FrameFactory makeFrame)
{
    QStringList types;
    currentPreferences().GetAllXmlFileTypes(types);
    QStringList extensions;
    for (const QString &type : std::as_const(types)) {
        // Types may come with or without the dot: "xml" and ".xsl" give ".xml;.xsl". An empty type
        // is skipped because it would become a lone dot.
        if (!type.isEmpty())
            extensions << (type.startsWith(QLatin1Char('.')) ? type : QLatin1Char('.') + type);
    }
    const fw::DocTemplate::Strings strings{
        QStringLiteral("Lexara"),          QStringLiteral("XML File"),        QStringLiteral("XML Files (*.xml)"),
        extensions.join(QLatin1Char(';')), QStringLiteral("Lexara.Document"), QStringLiteral("XML Document")};
    // The frame builds the views itself.
    return new fw::DocTemplate(strings, [] { return new CLexaraDoc; }, std::move(makeFrame), {});
}
