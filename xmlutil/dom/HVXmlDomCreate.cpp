/*
 * Creates empty documents and schema caches for the other helpers to fill. A document is switched
 * to XPath right after its creation, so later selections on it are read as XPath from the start.
 */
#include "xmlutil/dom/HVXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

long HVXmlDom::CreateDOMDocument(dom::DocumentPtr &doc)
{
    try {
        doc = dom::Document::create();
        SetSelectionLanguageAsXPath(doc);
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

void HVXmlDom::SetSelectionLanguageAsXPath(const dom::DocumentPtr &doc)
{
    doc->setProperty(QStringLiteral("SelectionLanguage"), QStringLiteral("XPath"));
}

long HVXmlDom::CreateDOMSchema(dom::SchemaCachePtr &schema)
{
    try {
        schema = dom::SchemaCache::create();
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::XMLDummySecurity(const dom::DocumentPtr &)
{
    return S_OK;
}
