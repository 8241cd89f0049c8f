// Schema validation and document-type queries.
#include "xmlutil/dom/HVXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

long HVXmlDom::validateUsingSchema(dom::DocumentPtr &doc, QString &namespaceURI, dom::DocumentPtr &schemaDoc)
{
    try {
        // The default is written to the caller's own string, so after the call it holds the
        // namespace the schema was added under.
        if (namespaceURI.isEmpty())
            namespaceURI = QStringLiteral("urn:myschema");
        dom::SchemaCachePtr cache;
        CreateDOMSchema(cache);
        cache->setValidateOnLoad(true);
        cache->add(namespaceURI, schemaDoc);
        // The explicit check is left out for a root named exactly Schema.
        if (!IsDocXSDSchema(schemaDoc))
            cache->validate();
        // The cache is attached last, so a schema that throws while being added or checked leaves
        // the document's schemas as they were.
        doc->setSchemas(cache);
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

int HVXmlDom::IsDocXSDSchema(const dom::DocumentPtr &doc)
{
    // An exact, case-sensitive test of the qualified name: Schema gives 1, while schema or
    // xsd:schema gives 0.
    return doc->documentElement()->nodeName() == u"Schema" ? 1 : 0;
}

long HVXmlDom::getSchemaName(const dom::DocumentPtr &doc, QString &name)
{
    try {
        // Without a document or a root element the caller's name keeps its previous value, and the
        // result is still 0.
        if (doc && doc->documentElement())
            name = doc->documentElement()->namespaceURI();
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::GetEntityFiles(const dom::DocumentPtr &doc, QStringList &files)
{
    try {
        const dom::DocumentTypePtr doctype = doc->doctype();
        if (!doctype)
            return 0;
        const dom::NamedNodeMapPtr entities = doctype->entities();
        for (long i = 0; i < entities->length(); ++i) {
            const QString systemId = dom::EntityPtr(entities->item(i))->systemId();
            // Internal entities have no system identifier and name no file. Results are added to
            // what the list already holds, and repeated files stay repeated.
            if (!systemId.isEmpty())
                files.append(systemId);
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

int HVXmlDom::ValidateByCopy(const dom::DocumentPtr &doc, int &, int &, dom::DocumentPtr &copy)
{
    try {
        if (!copy)
            CreateDOMDocument(copy);
        // Validation is switched on before the load because it takes effect during parsing. The
        // document is serialized and parsed again into the copy, so its own settings are
        // untouched.
        copy->setValidateOnParse(true);
        const int loaded = copy->loadBytes(doc->saveBytes(), doc->url()) ? -1 : 0;
        int line = -1;
        int linePos = -1;
        QString message;
        // The position stays in these locals; the caller's two integers are never written, and the
        // failure travels as the exception's message.
        if (!CheckLoad(copy, line, linePos, message))
            throw HVXException(message);
        return loaded;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::AddDOCType(const dom::DocumentPtr &doc, const QString &name)
{
    try {
        const dom::NodePtr doctype = doc->createNode(dom::NODE_DOCUMENT_TYPE, name, QString());
        // A document may hold one document type at most, so an existing one is replaced rather
        // than joined by a second.
        if (const dom::DocumentTypePtr existing = doc->doctype())
            doc->replaceChild(doctype, existing);
        else
            doc->insertBefore(doctype, doc->lastChild());
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
