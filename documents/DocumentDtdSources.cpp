/*
 * Answers which elements and attributes a DTD allows, and loads the menu model once for lookups by
 * document kind. Where both DTD sources are consulted the parsed DTD wins: while it is set,
 * ancestor queries come back empty and GetAllowedChildElements does not fall back to the
 * description. The name, attribute and multi-level queries read the description alone.
 * LoadMenuModel has to succeed before GetMenuModelNode finds anything.
 */
#include "documents/DocumentDtdSources.h"

#include "editor/kit/DataFolder.h"
#include "platform/dtdparser/DTDDocument.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QFileInfo>

namespace {

constexpr int StringLevelsDoNotExist = 149;
constexpr int StringMenuInstallFailed = 61543;

const QString MenuModelFileName = QStringLiteral("XmlMenuModel.mnu");

QString menuModelXPath(int docKind)
{
    // The double slash finds the section at any depth of the model. Plain XML takes the default,
    // whose empty path makes GetMenuModelNode return before it queries.
    switch (docKind) {
    case XmlDocKindXsd: return QStringLiteral("//XSD");
    case XmlDocKindXdr: return QStringLiteral("//XDR");
    case XmlDocKindXsl: return QStringLiteral("//XSLT");
    default: return {};
    }
}

} // namespace

// Defined here, where DTDDocument is a complete type, because the unique_ptr member needs that to
// delete it.
DocumentDtdSources::DocumentDtdSources() = default;
DocumentDtdSources::~DocumentDtdSources() = default;

void DocumentDtdSources::setDtdDocument(std::unique_ptr<dtd::DTDDocument> dtd)
{
    m_pDtdDocument = std::move(dtd);
}

void DocumentDtdSources::GetElementAncestors(const QString &element, QStringList &names) const
{
    names.clear();
    // A parsed DTD tells no ancestors.
    if (m_pDtdDocument || !m_spDtdDom)
        return;
    fw::guarded([&] { CXmlDom::getAllAncestorsFromDTDDom(m_spDtdDom, element, names); });
}

void DocumentDtdSources::GetAllowedChildElements(const QString &element, bool dataOnly, QStringList &names) const
{
    names.clear();
    if (m_pDtdDocument) {
        // An invalid parsed DTD gives an empty list; the description is not tried in its place.
        if (m_pDtdDocument->isValid())
            GetChildElementsFromDtdDocument(element, names);
    } else if (m_spDtdDom) {
        GetChildElementsFromDtdDom(element, dataOnly, names);
    }
}

void DocumentDtdSources::GetChildElementsFromDtdDocument(const QString &element, QStringList &names) const
{
    if (!m_pDtdDocument)
        return;
    if (const dtd::DTDElement *declared = m_pDtdDocument->getElement(element))
        names += declared->getChildNames();
}

void DocumentDtdSources::GetChildElementsFromDtdDom(const QString &element, bool dataOnly, QStringList &names) const
{
    fw::guarded([&] { CXmlDom::getPossibleChildrenFromDTDDom(m_spDtdDom, element, dataOnly, names); });
}

void DocumentDtdSources::GetDtdElementNames(QStringList &names) const
{
    if (m_spDtdDom)
        fw::guarded([&] { CXmlDom::getDTDElements(m_spDtdDom, names, false); });
}

void DocumentDtdSources::GetDtdContentElementNames(QStringList &names) const
{
    if (m_spDtdDom)
        fw::guarded([&] { CXmlDom::getDTDElements(m_spDtdDom, names, true); });
}

void DocumentDtdSources::GetDtdElementAttributes(const QString &element, QStringList &names) const
{
    if (m_spDtdDom)
        fw::guarded([&] { CXmlDom::getAllAttributesFromDTDElement(m_spDtdDom, element, names); });
}

bool DocumentDtdSources::GetMultiLevelChildElements(const QString &element, int levels, bool dataOnly,
                                                    QStringList &names) const
{
    // Having no description counts as success: the list stays as it was and no message appears.
    if (!m_spDtdDom)
        return true;
    // The query spends one level for each level it descends; what is left was not there.
    const bool queried =
        fw::guarded([&] { CXmlDom::getMultiLevelChildrenFromDTDDom(m_spDtdDom, element, levels, dataOnly, names); });
    if (!queried)
        return false;
    // If 3 levels are asked for and the query descends only 2, 1 is left over: the user is told
    // and the result is false, though names already added stay in the list.
    if (levels > 0) {
        fw::Prompt::show(StringLevelsDoNotExist, fw::Prompt::Buttons::Ok);
        return false;
    }
    return true;
}

QString DocumentDtdSources::menuModelPath()
{
    return tc::dataFolder() + QLatin1Char('/') + MenuModelFileName;
}

long DocumentDtdSources::LoadMenuModel()
{
    // A 0 here means the model is already there, while the 0s below mean it could not be loaded;
    // menuModel() tells the two apart.
    if (m_spMenuModel)
        return 0;
    // The model is installed with the program, read-only: being readable is enough.
    const QString path = menuModelPath();
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        fw::Prompt::show(StringMenuInstallFailed, fw::Prompt::Buttons::Ok);
        return 0;
    }
    // A malformed file shows the parser's message and leaves the model unloaded.
    return fw::guarded(
        [&]() -> long {
            dom::DocumentPtr model;
            // The member is set only after the file has loaded and shown a root element, so a
            // failed attempt leaves it null and the next call tries again.
            if (FAILED(HVXmlDom::Load(model, path)) || !model->documentElement())
                return 0;
            m_spMenuModel = model;
            return 1;
        },
        0L);
}

dom::NodePtr DocumentDtdSources::GetMenuModelNode(int docKind) const
{
    const QString xpath = menuModelXPath(docKind);
    if (!m_spMenuModel || xpath.isEmpty())
        return {};
    return fw::guarded([&] { return HVXmlDom::selectSingleNodeUsingXPATH(m_spMenuModel, xpath); }, dom::NodePtr());
}
