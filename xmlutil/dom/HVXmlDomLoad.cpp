/*
 * Loads documents from a path, URL or string and turns the parser's error record into a line, a
 * position and a message. Load creates a missing document and hands over to LoadDocumentSync,
 * which empties it, loads it and asks CheckLoad about a failure; CheckLoad fills the results
 * through ReportError.
 */
#include "xmlutil/dom/HVXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

long HVXmlDom::Load(dom::DocumentPtr &doc, const QString &pathOrUrl)
{
    if (!doc)
        CreateDOMDocument(doc);
    int line = -1;
    int linePos = -1;
    QString message;
    const long status = LoadDocumentSync(doc, pathOrUrl, line, linePos, message);
    // Zero counts as a reported error too; the status is returned only when both values are still
    // negative.
    if (line >= 0 || linePos >= 0)
        throw HVXException(message);
    return status;
}

long HVXmlDom::LoadDocumentSync(dom::DocumentPtr &doc, const QString &pathOrUrl, int &line, int &linePos,
                                QString &message)
{
    try {
        if (!doc)
            return E_POINTER;
        releaseDOM(doc);
        // An asynchronous load could return before parsing has ended, and the parse error read
        // below would not be final.
        doc->setAsync(false);
        long status = S_OK;
        if (!doc->load(pathOrUrl) && !CheckLoad(doc, line, linePos, message))
            status = releaseDOM(doc);
        return status;
    }
    LEXARA_CATCH_AND_RETHROW
}

int HVXmlDom::LoadXMLString(dom::DocumentPtr &doc, const QString &xml, int &line, int &linePos)
{
    const int result = doc->loadXML(xml) ? 1 : 0;
    QString message;
    CheckLoad(doc, line, linePos, message);
    // The positions are not reset here, so a value of 0 or more left from an earlier call raises
    // even when this text loads.
    if (line >= 0 || linePos >= 0)
        throw HVXException(message);
    return result;
}

bool HVXmlDom::CheckLoad(const dom::DocumentPtr &doc, int &line, int &linePos, QString &message)
{
    const dom::ParseError error = doc->parseError();
    if (error.errorCode == 0)
        return true;
    ReportError(error, line, linePos, message);
    return false;
}

long HVXmlDom::ReportError(const dom::ParseError &error, int &line, int &linePos, QString &message)
{
    line = static_cast<int>(error.line);
    linePos = static_cast<int>(error.linepos);
    if (line >= 0) {
        message = QStringLiteral("Error in XML data:") + QStringLiteral("\n\n") + QStringLiteral("Line No.")
                  + QString::asprintf(" = %d\n", line) + QStringLiteral("Position")
                  + QString::asprintf(" = %d\n", linePos) + error.reason;
    }
    return E_FAIL;
}

bool HVXmlDom::HasParseErrors(const dom::DocumentPtr &doc)
{
    return doc->parseError().errorCode != 0;
}

bool HVXmlDom::IsExternalFileRefMissingError(long status)
{
    return status == dom::XML_E_OBJECT_NOT_FOUND;
}

int HVXmlDom::releaseDOM(const dom::DocumentPtr &doc)
{
    try {
        int result = 0;
        for (dom::NodePtr child = doc->firstChild(); child;) {
            // The next sibling is fetched before the removal, which cuts the child's link to it.
            // The result speaks for the last removal only and is 0 for an empty document.
            dom::NodePtr next = child->nextSibling();
            result = doc->removeChild(child) ? 1 : 0;
            child = next;
        }
        return result;
    }
    LEXARA_CATCH_AND_RETHROW
}
