// The frame the generators share: the header comment and the XML Schema output root.
#include "xmlutil/CXmlDom.h"

#include "platform/settings/RegistryKey.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QDateTime>
#include <QLocale>
#include <QSettings>

namespace {

const QString xsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString suffixKey = QStringLiteral("Software/Halvery/Lexara/Generators/HeaderSuffix");
const QString defaultSuffix = QStringLiteral(" (https://www.halvery.com)");

} // namespace

QString CXmlDom::headerComment()
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                          + locale.toString(now.time(), QLocale::ShortFormat);
    const QString suffix = settings::openStore(HKEY_CURRENT_USER)->value(suffixKey, defaultSuffix).toString();
    return QStringLiteral(" Generated %1 by %2%3 ").arg(stamp, QStringLiteral("Halvery XML Tools"), suffix);
}

void CXmlDom::CreateXSDDocumentRoot(dom::DocumentPtr &doc, const QString &name, dom::ElementPtr &root, bool header)
{
    try {
        if (!doc)
            HVXmlDom::CreateDOMDocument(doc);
        HVXmlDom::AddVersionPI(doc);
        if (header)
            doc->appendChild(doc->createComment(headerComment()));
        root = CXMLNameUtil::CreateXSDschema(doc, name, QString(), false, xsdNamespace);
        doc->appendChild(root);
    }
    LEXARA_CATCH_AND_RETHROW
}
