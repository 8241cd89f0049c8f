/*
 * Connects an XML document's service interface to the main frame, which it does not own and may
 * outlive.
 */
#pragma once

#include "documents/XmlDocumentServices.h"

#include <QPointer>

class CMainFrame;

// The generators and wizards an XML document's commands reach, through the main frame.
class FrameDocumentServices : public XmlDocumentServices
{
public:
    explicit FrameDocumentServices(CMainFrame *frame) : m_frame(frame) {}

    bool GenerateDtd(const dom::DocumentPtr &xml, dom::DocumentPtr &description, QString &text, bool quiet) override;
    bool GenerateSchema(const dom::DocumentPtr &xml, int kind, dom::DocumentPtr &schema) override;
    bool GenerateXmlFromXsd(const QString &xsdPath, dom::DocumentPtr &xml, const QString &root) override;
    void RunDatabaseExport(CLexaraDoc &document) override;

private:
    // Turns null when the frame is destroyed, so each use needs a test first.
    QPointer<CMainFrame> m_frame;
};
