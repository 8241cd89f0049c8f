#include "documents/DoctypeDtd.h"

#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dtdparser/DTDParseException.h"
#include "platform/dtdparser/Parser.h"

namespace {

// A parameter entity standing for the external subset after the internal one, as XML reads
// them: declarations of the internal subset come first and win.
const QString kExternalSubsetEntity = QStringLiteral("lexara.external.subset");

QString quoted(const QString &literal)
{
    const QChar quote = literal.contains(QLatin1Char('"')) ? QLatin1Char('\'') : QLatin1Char('"');
    return quote + literal + quote;
}

QString externalSubsetReference(const QString &publicId, const QString &systemId)
{
    const QString identifiers =
        publicId.isEmpty() ? QStringLiteral("SYSTEM ") + quoted(systemId)
                           : QStringLiteral("PUBLIC ") + quoted(publicId) + QLatin1Char(' ') + quoted(systemId);
    return QStringLiteral("\n<!ENTITY % %1 %2>\n%%1;\n").arg(kExternalSubsetEntity, identifiers);
}

} // namespace

std::unique_ptr<dtd::DTDDocument> parseDoctypeDtd(const dom::DocumentPtr &xml, const QString &documentPath)
{
    const dom::DocumentTypePtr doctype = xml ? xml->doctype() : dom::DocumentTypePtr();
    if (!doctype)
        return nullptr;
    QString text = doctype->internalSubset();
    if (!doctype->systemId().isEmpty())
        text += externalSubsetReference(doctype->publicId(), doctype->systemId());
    try {
        // Offline: only the catalogs' copies and local files count here.
        std::unique_ptr<dtd::DTDDocument> dtd = dtd::Parser::parseText(text, documentPath, false, false, dtd::Subset::Internal);
        return dtd && dtd->isValid() ? std::move(dtd) : nullptr;
    } catch (const DTDParseException &) {
        return nullptr;
    }
}
