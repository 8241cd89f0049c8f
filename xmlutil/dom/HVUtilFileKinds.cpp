/*
 * Tells file kinds apart by the end of the name alone, without opening the file.
 */
#include "xmlutil/dom/HVUtil.h"

bool HVUtil::CheckFileExtension(const QString &path, const QString &extension)
{
    // Only the path is lowered, so the extension must be passed in lower case. A path shorter than
    // the extension is compared whole and fails to match.
    return path.right(extension.size()).toLower() == extension;
}

bool HVUtil::IsXMLFile(const QString &path)
{
    return CheckFileExtension(path, QStringLiteral("xml"));
}
bool HVUtil::IsDTDFile(const QString &path)
{
    return CheckFileExtension(path, QStringLiteral("dtd"));
}
bool HVUtil::IsXSDFile(const QString &path)
{
    return CheckFileExtension(path, QStringLiteral("xsd"));
}
bool HVUtil::IsXDRFile(const QString &path)
{
    return CheckFileExtension(path, QStringLiteral("xdr"));
}
bool HVUtil::IsEXCELFile(const QString &path)
{
    return CheckFileExtension(path, QStringLiteral("xls"));
}

bool HVUtil::IsXSLFile(const QString &path)
{
    // The last three letters of "a.xslt" are "slt", so the longer ending needs its own test.
    return CheckFileExtension(path, QStringLiteral("xsl")) || CheckFileExtension(path, QStringLiteral("xslt"));
}

bool HVUtil::IsTEXTFile(const QString &path)
{
    return CheckFileExtension(path, QStringLiteral("txt")) || CheckFileExtension(path, QStringLiteral("csv"));
}
