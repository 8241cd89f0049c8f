/*
 * Converts a tree of maps into XSLT templates by recursion. The constructor indexes the templates
 * already in the stylesheet; walk then converts a map and passes the resulting target down as the
 * context in which the nested maps place their output or calls. A mapped source gets a template
 * holding its target, with an apply-templates call left in the context, while a target without a
 * source goes straight into the context. The template table is shared by the whole walk, so a
 * pattern met again reuses its template.
 */
#include "xmlutil/generators/MapToXslt.h"

#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVXException.h"

namespace {

const QString elementKind = QStringLiteral("Element");
const QString attributeKind = QStringLiteral("Attribute");

bool isMap(const dom::NodePtr &node)
{
    return node->nodeType() == dom::NODE_ELEMENT && node->nodeName() == u"Map";
}

// The xsl:element or xsl:attribute a template makes, when it makes the same target again.
dom::ElementPtr sameTarget(const dom::ElementPtr &sourceTemplate, const dom::ElementPtr &target)
{
    for (dom::NodePtr child = sourceTemplate->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() != dom::NODE_ELEMENT)
            continue;
        const dom::ElementPtr made(child);
        const QString name = QStringLiteral("name");
        // The first element child alone decides; anything after it is not compared.
        return made->nodeName() == target->nodeName() && made->getAttribute(name) == target->getAttribute(name)
                   ? made
                   : dom::ElementPtr();
    }
    return {};
}

bool callsTemplate(const dom::ElementPtr &context, const QString &pattern)
{
    for (dom::NodePtr child = context->firstChild(); child; child = child->nextSibling())
        if (child->nodeType() == dom::NODE_ELEMENT && child->baseName() == u"apply-templates"
            && dom::ElementPtr(child)->getAttribute(QStringLiteral("select")) == pattern)
            return true;
    return false;
}

} // namespace

MapToXslt::MapToXslt(const dom::DocumentPtr &doc) : m_doc(doc), m_stylesheet(doc->documentElement())
{
    if (!m_stylesheet)
        return;
    for (dom::NodePtr child = m_stylesheet->firstChild(); child; child = child->nextSibling()) {
        const dom::ElementPtr element(child);
        // The first template with a given match is the one kept in the table.
        if (element && element->baseName() == u"template"
            && !m_templates.contains(element->getAttribute(QStringLiteral("match"))))
            m_templates.insert(element->getAttribute(QStringLiteral("match")), element);
    }
}

void MapToXslt::walk(const dom::NodePtr &node, const dom::ElementPtr &context)
{
    const dom::ElementPtr target = isMap(node) ? convertMap(dom::ElementPtr(node), context) : dom::ElementPtr();
    // Decided before the children are walked, because the test needs the target as convertMap left
    // it, and the walk fills it.
    const bool textAfterAttributes = target && copiesTextAfterAttributes(dom::ElementPtr(node), target);
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() != dom::NODE_ELEMENT)
            continue;
        if (!target)
            throw HVXException(QStringLiteral("Error: A map without a target name holds other maps"));
        walk(child, target);
    }
    // XSLT wants attributes added before any other content of an element, so this call must come
    // after the loop.
    if (textAfterAttributes)
        target->appendChild(CXMLNameUtil::CreateXSLapplytemplates(m_doc, QString()));
}

// A new target element of a source element whose maps add only attributes copies the source's
// text too, once the attributes are made.
bool MapToXslt::copiesTextAfterAttributes(const dom::ElementPtr &map, const dom::ElementPtr &target)
{
    // A target that already has children is turned down: it is either reused and filled, or a leaf
    // that makeTarget gave its own call, and a second call would repeat the text.
    if (target->hasChildNodes() || map->getAttribute(QStringLiteral("sourceNodeType")) != elementKind
        || map->getAttribute(QStringLiteral("targetNodeType")) != elementKind
        || map->getAttribute(QStringLiteral("sourceName")).isEmpty())
        return false;
    bool attributes = false;
    for (dom::NodePtr child = map->firstChild(); child; child = child->nextSibling()) {
        if (!isMap(child))
            continue;
        if (dom::ElementPtr(child)->getAttribute(QStringLiteral("targetNodeType")) != attributeKind)
            return false;
        attributes = true;
    }
    // False when no nested map was found, since there are then no attributes to wait for.
    return attributes;
}

dom::ElementPtr MapToXslt::convertMap(const dom::ElementPtr &map, const dom::ElementPtr &context)
{
    // Runs before walk reads the map's first child, so the loop there follows the order this call
    // leaves.
    CXmlDom::MoveMapAttributesTop(map);
    const QString sourceName = map->getAttribute(QStringLiteral("sourceName"));
    const QString targetName = map->getAttribute(QStringLiteral("targetName"));
    const QString sourceKind = map->getAttribute(QStringLiteral("sourceNodeType"));
    const QString targetKind = map->getAttribute(QStringLiteral("targetNodeType"));
    // An attribute id gives the pattern @id and an element item gives item, so the two kinds never
    // share a template.
    const QString pattern = sourceKind == attributeKind ? QLatin1Char('@') + sourceName : sourceName;
    const bool mappedSource = !sourceName.isEmpty() && (sourceKind == elementKind || sourceKind == attributeKind);

    dom::ElementPtr sourceTemplate;
    bool newTemplate = false;
    if (mappedSource) {
        sourceTemplate = m_templates.value(pattern);
        if (!sourceTemplate) {
            // The template is made even if the map names no target. It then stays empty, and
            // source nodes it matches yield no output.
            sourceTemplate = CXMLNameUtil::CreateXSLtemplate(m_doc, pattern);
            m_stylesheet->appendChild(sourceTemplate);
            m_templates.insert(pattern, sourceTemplate);
            newTemplate = true;
        }
    }
    const dom::ElementPtr target =
        targetName.isEmpty() ? dom::ElementPtr()
                             : makeTarget(targetName, targetKind, sourceName, sourceKind, map->hasChildNodes());
    if (!target)
        return target;
    if (mappedSource) {
        if (newTemplate) {
            // For item mapped to row, the context gets a call selecting item and the template for
            // item gets the element row, which becomes the context of the nested maps.
            context->appendChild(CXMLNameUtil::CreateXSLapplytemplates(m_doc, pattern));
            sourceTemplate->appendChild(target);
            return target;
        }
        // A name met again under another parent (xmldsig's Reference) maps to the same target:
        // one template serves both places, and what the maps below it add joins it.
        const dom::ElementPtr existing = sameTarget(sourceTemplate, target);
        // A source already mapped to row cannot also map to cell, because one pattern has one
        // template here.
        if (!existing)
            throw HVXException(QStringLiteral("Error: Single source node maps to multiple target nodes"));
        // A second call with the same pattern in one context would output the same source nodes
        // twice.
        if (!callsTemplate(context, pattern))
            context->appendChild(CXMLNameUtil::CreateXSLapplytemplates(m_doc, pattern));
        return existing;
    } else {
        context->appendChild(target);
    }
    return target;
}

dom::ElementPtr MapToXslt::makeTarget(const QString &targetName, const QString &targetKind, const QString &sourceName,
                                      const QString &sourceKind, bool hasChildren)
{
    const QString self = QStringLiteral(".");
    if (targetKind == elementKind) {
        const dom::ElementPtr target = CXMLNameUtil::CreateXSLelement(m_doc, targetName);
        // Inside a template matching an attribute the current node is that attribute, so the dot
        // selects its value.
        if (sourceKind == attributeKind)
            target->appendChild(CXMLNameUtil::CreateXSLvalueof(m_doc, self));
        else if (!hasChildren && !sourceName.isEmpty())
            target->appendChild(CXMLNameUtil::CreateXSLapplytemplates(m_doc, QString()));
        return target;
    }
    if (targetKind == attributeKind) {
        const dom::ElementPtr target = CXMLNameUtil::CreateXSLattribute(m_doc, targetName);
        if (!sourceName.isEmpty())
            target->appendChild(CXMLNameUtil::CreateXSLvalueof(m_doc, self));
        return target;
    }
    // A target kind that is neither element nor attribute gives null, which convertMap treats like
    // a missing target name.
    return {};
}
