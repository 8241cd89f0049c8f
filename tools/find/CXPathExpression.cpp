/*
 * Joins text fragments into one XPath expression in a fixed order: scope, node name, condition,
 * relation, quoted value, position. A helper that gets an index it does not know, such as -1, adds
 * nothing, so choices left open simply drop out. For example Anywhere, "book", Where, "id", Equals
 * and "5" give //book[@id="5"].
 */
#include "tools/find/CXPathExpression.h"

namespace {

// The node-name entry that stands for any element.
const QString AnyElement = QStringLiteral("element");

QString scopePart(int scope, const QString &conditionName)
{
    // The children and grandchildren scopes go below the elements named by the condition name.
    const QString below = conditionName.isEmpty() ? QString() : QStringLiteral("//") + conditionName;
    switch (scope) {
    case CXPathExpression::Anywhere: return QStringLiteral("//");
    case CXPathExpression::InCurrent: return QStringLiteral("./");
    case CXPathExpression::InRoot: return QStringLiteral("/");
    case CXPathExpression::ChildrenOf: return below + u'/';
    case CXPathExpression::GrandchildrenOf: return below + QStringLiteral("/*/");
    default: return {};
    }
}

// Where leaves its bracket open so that the relation and value can follow inside it; Build closes
// it after the value. Having and ThatContain close their own, as they only test that the attribute
// or child exists.
QString conditionPart(int condition, const QString &conditionName)
{
    if (conditionName.isEmpty())
        return {};
    switch (condition) {
    case CXPathExpression::Where: return QStringLiteral("[@") + conditionName;
    case CXPathExpression::Having: return QStringLiteral("[@") + conditionName + u']';
    case CXPathExpression::ThatContain: return u'[' + conditionName + u']';
    default: return {};
    }
}

QString relationPart(int relation)
{
    switch (relation) {
    case CXPathExpression::Equals: return QStringLiteral("=");
    case CXPathExpression::And: return QStringLiteral(" and ");
    case CXPathExpression::Or: return QStringLiteral(" or ");
    case CXPathExpression::IsNot: return QStringLiteral(" not ");
    default: return {};
    }
}

// Without a node name there is no step for the position to apply to, so nothing is added.
QString positionPart(int operation, const QString &nodeName)
{
    if (nodeName.isEmpty())
        return {};
    switch (operation) {
    case CXPathExpression::FindFirst: return QStringLiteral("[1]");
    case CXPathExpression::FindLast: return QStringLiteral("[last()]");
    default: return {};
    }
}

} // namespace

QString CXPathExpression::Build(int operation, const QString &nodeName, int scope, int condition,
                                const QString &conditionName, int relation, const QString &value)
{
    QString expression = scopePart(scope, conditionName);
    expression += nodeName == AnyElement ? QStringLiteral("*") : nodeName;
    expression += conditionPart(condition, conditionName);
    expression += relationPart(relation);
    if (!value.isEmpty())
        expression += u'"' + value + QStringLiteral("\"]");
    return expression + positionPart(operation, nodeName);
}
