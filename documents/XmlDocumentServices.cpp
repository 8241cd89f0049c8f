/*
 * Gives the XML document commands one replaceable object to call for generators and dialogs. The
 * accessor returns the installed object or else a built-in default, whose methods tell the user
 * that the feature is missing and return false where they have a result.
 */
#include "documents/XmlDocumentServices.h"

#include "platform/framework/Prompt.h"

#include <QCoreApplication>

namespace {

// Kept inside a function so that it exists at first use, whatever order other static objects are
// created in.
std::unique_ptr<XmlDocumentServices> &installed()
{
    static std::unique_ptr<XmlDocumentServices> services;
    return services;
}

} // namespace

XmlDocumentServices::~XmlDocumentServices() = default;

XmlDocumentServices &XmlDocumentServices::instance()
{
    static XmlDocumentServices defaults;
    return installed() ? *installed() : defaults;
}

void XmlDocumentServices::install(std::unique_ptr<XmlDocumentServices> services)
{
    // The previously installed object is destroyed by this assignment, so a reference taken from
    // instance() earlier must not be used afterwards.
    installed() = std::move(services);
}

void XmlDocumentServices::notAvailable(const QString &what)
{
    fw::Prompt::show(QCoreApplication::translate("XmlDocumentServices", "%1 is not available yet.").arg(what),
                     fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Information);
}

bool XmlDocumentServices::GenerateDtd(const dom::DocumentPtr &, dom::DocumentPtr &, QString &, bool quiet)
{
    // A quiet caller learns of the failure from the return value alone; the description and the
    // text stay untouched.
    if (!quiet)
        notAvailable(QStringLiteral("DTD generation"));
    return false;
}

bool XmlDocumentServices::GenerateSchema(const dom::DocumentPtr &, int, dom::DocumentPtr &)
{
    notAvailable(QStringLiteral("Schema generation"));
    return false;
}

bool XmlDocumentServices::GenerateXmlFromXsd(const QString &, dom::DocumentPtr &, const QString &)
{
    notAvailable(QStringLiteral("XML from a schema"));
    return false;
}

bool XmlDocumentServices::AskValidationSchema(QString &, QString &, const QString &)
{
    notAvailable(QStringLiteral("Validation against a schema"));
    return false;
}

void XmlDocumentServices::ShowOpenUrl()
{
    notAvailable(QStringLiteral("Open URL"));
}

void XmlDocumentServices::ShowXPathQueryBuilder(CLexaraDoc &)
{
    notAvailable(QStringLiteral("The XPath query builder"));
}

void XmlDocumentServices::ShowTransform(CLexaraDoc &, const QString &, const QString &, const QString &)
{
    notAvailable(QStringLiteral("Transform to HTML"));
}

void XmlDocumentServices::RunDatabaseExport(CLexaraDoc &)
{
    notAvailable(QStringLiteral("Export to database tables"));
}

void XmlDocumentServices::InsertGridRow(CLexaraDoc &, int)
{
    notAvailable(QStringLiteral("The property grid"));
}
