#include "app/frame/FrameDocumentServices.h"

#include "app/frame/LexaraMainFrame.h"
#include "xmlutil/CXmlDom.h"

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
    dom::DocumentPtr source = xml;
    const long status =
        kind == 1 ? CXmlDom::GenerateXDRSchema(source, schema, true) : CXmlDom::GenerateXSDSchema(source, schema, true);
    return status >= 0 && schema;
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
