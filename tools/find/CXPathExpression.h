#pragma once

#include <QString>

// Composes an XPath expression from the query builder's choices. An index of -1 stands for a
// list with nothing chosen. The value goes in as typed: a value holding a double quote makes
// an expression that the find reports as invalid when it runs.
class CXPathExpression
{
public:
    enum Operation { Find, FindAll, FindFirst, FindLast };
    enum Scope { Anywhere, InCurrent, InRoot, ChildrenOf, GrandchildrenOf };
    enum Condition { Where, Having, ThatContain };
    enum Relation { Equals, And, Or, IsNot };

    static QString Build(int operation, const QString &nodeName, int scope, int condition, const QString &conditionName,
                         int relation, const QString &value);
};
