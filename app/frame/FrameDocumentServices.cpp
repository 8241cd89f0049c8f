/*
 * Carries out the generation and export requests of an XML document, partly through the main frame
 * and partly by calling CXmlDom directly. Requests that need the frame return false or do nothing
 * once it is gone; the quiet DTD inference and the XSD sample do not depend on it.
 */
#include "app/frame/FrameDocumentServices.h"

#include "app/frame/LexaraMainFrame.h"
#include "xmlutil/CXmlDom.h"

#include <QFileInfo>
#include <QUrl>

bool FrameDocumentServices::GenerateDtd(const dom::DocumentPtr &xml, dom::DocumentPtr &description, QString &text,
                                        bool quiet)
{
    if (!quiet)
        return m_frame && m_frame->GenerateDtdFromXml(xml, description, text, QString());
    // The inference after a load: a document it cannot describe simply has no DTD elements.
    try {
        dom::DocumentPtr source = xml;
        return CXmlDom::GenerateDTDFromXMLUsingSOM(source, description, text, QString(), true) >= 0;
    } catch (...) {
        return false;
    }
}

bool FrameDocumentServices::GenerateSchema(const dom::DocumentPtr &xml, int kind, dom::DocumentPtr &schema)
{
    const QUrl url(xml ? xml->url() : QString());
    const QString path = url.isLocalFile() ? url.toLocalFile() : xml ? xml->url() : QString();
    return m_frame && m_frame->InferSchema(xml, kind, schema, path.isEmpty() ? QString() : QFileInfo(path).path());
}

bool FrameDocumentServices::GenerateXmlFromXsd(const QString &xsdPath, dom::DocumentPtr &xml, const QString &root)
{
    return CXmlDom::GenerateXMLFromXsdUsingSOM(xsdPath, xml, true, root) >= 0 && xml;
}

void FrameDocumentServices::RunDatabaseExport(CLexaraDoc &document)
{
    if (m_frame)
        m_frame->RunDatabaseExportWizard(&document);
}
