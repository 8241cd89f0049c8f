#pragma once

#include "platform/dom/Dom.h"

#include <QString>
#include <functional>

// Applies an XSL stylesheet to an XML file, or to a document's DOM when no file is named, and
// writes the result as the stylesheet's xsl:output says (method and encoding). The output file
// is replaced whole or not at all, and may not be the source or the stylesheet. A stylesheet may
// read local files but cannot write files, create folders or reach the network.
class CXSLTransformer
{
public:
    // Asked on the calling thread while the transformation runs; false stops it.
    using GoOn = std::function<bool()>;

    explicit CXSLTransformer(dom::DocumentPtr documentDom = {});

    void SetGoOn(GoOn goOn) { m_goOn = std::move(goOn); }

    // Remembers the paths and transforms. An empty stylesheet path takes the program's own
    // default stylesheet; an empty XML path keeps the one remembered, else the DOM. Failures
    // raise HVXException with a text for the user, and leave the output file as it was.
    long Transform(const QString &xslPath, const QString &outputPath, const QString &xmlPath);

    QString GetXSLPath() const { return m_xslPath; }
    QString GetOutputPath() const { return m_outputPath; }
    QString GetXMLPath() const { return m_xmlPath; }

    // The default stylesheet: the document as an indented, coloured tree in HTML.
    static QString DefaultStylesheetPath();

private:
    dom::DocumentPtr m_documentDom;
    GoOn m_goOn;
    QString m_xslPath;
    QString m_outputPath;
    QString m_xmlPath;
};
