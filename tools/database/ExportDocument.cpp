/*
 * Answers the export wizard's questions about a document's structure from the description of its
 * DTD rather than from the document itself. ensureDescription comes first, as the queries read
 * dtdDescription and do not create it. Each query has CXmlDom fill a list of names.
 */
#include "tools/database/ExportDocument.h"

#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "tools/wizard/WizardStrings.h"
#include "xmlutil/CXmlDom.h"

bool ExportDocument::ensureDescription()
{
    if (dtdDescription)
        return true;
    if (!dom || !dom->documentElement())
        return false;
    // The call gets a second pointer to the same document, so dom itself keeps its value whatever
    // the call does with its argument.
    dom::DocumentPtr source = dom;
    QString text;
    // Success takes both a result that is not negative and a description that is really there; a
    // guarded failure counts as false.
    return fw::guarded(
               [&] { return CXmlDom::GenerateDTDFromXMLUsingSOM(source, dtdDescription, text, QString(), true) >= 0; },
               false)
           && dtdDescription;
}

QStringList ExportDocument::contentElementNames() const
{
    QStringList names;
    CXmlDom::getDTDElements(dtdDescription, names, true);
    return names;
}

bool ExportDocument::multiLevelChildElements(const QString &element, int levels, bool dataOnly,
                                             QStringList &names) const
{
    if (levelsExist(element, levels, dataOnly, names))
        return true;
    fw::Prompt::show(wizstr::LevelsDoNotExist);
    return false;
}

// The result rests on the call counting down this function's own copy of levels. Asking for 3
// where only 2 exist leaves 1, hence false; a remainder of 0 means the budget was used up.
bool ExportDocument::levelsExist(const QString &element, int levels, bool dataOnly, QStringList &names) const
{
    if (!dtdDescription)
        return true;
    CXmlDom::getMultiLevelChildrenFromDTDDom(dtdDescription, element, levels, dataOnly, names);
    return levels <= 0;
}

QStringList ExportDocument::allowedChildElements(const QString &element, bool dataOnly) const
{
    QStringList names;
    CXmlDom::getPossibleChildrenFromDTDDom(dtdDescription, element, dataOnly, names);
    return names;
}

QStringList ExportDocument::elementAttributes(const QString &element) const
{
    QStringList names;
    CXmlDom::getAllAttributesFromDTDElement(dtdDescription, element, names);
    return names;
}

QStringList ExportDocument::elementAncestors(const QString &element) const
{
    QStringList names;
    CXmlDom::getAllAncestorsFromDTDDom(dtdDescription, element, names);
    return names;
}
