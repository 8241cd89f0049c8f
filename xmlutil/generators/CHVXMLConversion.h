#pragma once

#include "platform/dom/Dom.h"

#include <QString>

// The generators offered on text: each member takes XML text or a file path, runs one generator
// on a fresh document and returns what it made as text (the document's XML, or DTD text).
// Nothing is caught: a text or file that does not parse, and every generator failure, leave as
// HVXException. Nothing is written to disk.
class CHVXMLConversion
{
public:
    CHVXMLConversion() = default;
    virtual ~CHVXMLConversion() = default;

    static QString GenerateDTDFromXML(const QString &xml, bool header);
    static QString GenerateDTDFromXMLFile(const QString &path, bool header);
    static QString GenerateXSDSchemaFromXML(const QString &xml, bool header);
    static QString GenerateXSDSchemaFromXMLFile(const QString &path, bool header);
    static QString GenerateXDRSchemaFromXMLFile(const QString &path, bool header);
    static QString GenerateXMLFromDTDFile(const QString &path, bool header);
    static QString GenerateXSDSchemaFromDTDFile(const QString &path, bool header);
    static QString GenerateXMLFromXSDFile(const QString &path, bool header);
    // A comma-delimited text file whose first row names the fields, as "RecordSet" holding one
    // "Record" per row with the fields as elements. The flag is not read.
    static QString CreateXMLFromTextFile(const QString &path, bool flag);

private:
    static dom::DocumentPtr LoadXMLFromFile(const QString &path);
    static dom::DocumentPtr LoadXMLFromString(const QString &xml);
    static QString GenerateXSDSchemaFromXmlDoc(dom::DocumentPtr &doc, bool header);
    static QString GenerateDTDFromXmlDoc(dom::DocumentPtr &doc, bool header);
};
