#include "xmlutil/dom/HVXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

long HVXmlDom::SaveDocument(const dom::DocumentPtr &doc, const QString &path)
{
    try {
        doc->save(path);
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::SaveAndLoadXML(const dom::DocumentPtr &doc, const QString &path)
{
    try {
        doc->save(path);
        // A reload that fails leaves the document empty: that must not pass as a success.
        if (!doc->load(path)) {
            int line = -1;
            int linePos = -1;
            QString message;
            ReportError(doc->parseError(), line, linePos, message);
            throw HVXException(message);
        }
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}
