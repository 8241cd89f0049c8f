/*
 * Turns a raw node into a readable place by climbing parent links, then writing the collected
 * elements from the top down. The tree is only read. Sibling positions are counted just for the
 * steps shown, so levels left out cost no scan.
 */
#include "platform/dom/NodePath.h"

#include "platform/dom/Internal.h"

#include <QStringList>

namespace dom::detail {

namespace {

constexpr qsizetype ShownNameCharacters = 40;
constexpr qsizetype ShownSteps = 12;
const QString Elision = QStringLiteral("\u2026");

bool sameName(const xmlNode *one, const xmlNode *other)
{
    return other->type == XML_ELEMENT_NODE && xmlStrEqual(one->name, other->name);
}

QString shortened(const QString &name)
{
    if (name.size() <= ShownNameCharacters)
        return name;
    // A name of 50 characters becomes its first 20, the ellipsis and its last 10.
    return name.left(ShownNameCharacters / 2) + Elision + name.right(ShownNameCharacters / 4);
}

// One step of the path: the name, with its position among same-named siblings when it has any.
QString stepOf(const xmlNode *element)
{
    int position = 1;
    for (const xmlNode *before = element->prev; before; before = before->prev)
        position += sameName(element, before);
    // An earlier match already calls for a number, so later siblings are scanned only at position
    // 1: the first of two gets [1].
    bool alone = position == 1;
    for (const xmlNode *after = element->next; after && alone; after = after->next)
        alone = !sameName(element, after);
    const QString step = shortened(QString::fromUtf8(qualifiedNameOf(element)));
    return alone ? step : step + QStringLiteral("[%1]").arg(position);
}

} // namespace

QString placeOf(const xmlNode *node)
{
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->parent;
    QList<const xmlNode *> chain; // the element first, the document element last
    for (; node && node->type == XML_ELEMENT_NODE; node = node->parent)
        chain.append(node);
    if (chain.isEmpty())
        return QStringLiteral("the document");
    QStringList steps;
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        // With 20 levels, i from 19 to 14 and from 5 to 0 is shown, and one ellipsis at 13 stands
        // for the eight between.
        const bool shown = chain.size() <= ShownSteps || i < ShownSteps / 2 || i >= chain.size() - ShownSteps / 2;
        if (shown)
            steps.append(stepOf(chain.at(i)));
        else if (i == chain.size() - ShownSteps / 2 - 1)
            steps.append(Elision);
    }
    return QStringLiteral("the element /") + steps.join(QLatin1Char('/'));
}

} // namespace dom::detail
