/*
 * Checks CXPathExpression::Build, which turns seven choices into an XPath string, against a table
 * of expected results. build_data declares the columns and rows, and QtTest runs build once per
 * row, fetching the columns by the same names and types. An empty string stands for a name or
 * value not given.
 */
#include "tests/support/TestMain.h"
#include "tools/find/CXPathExpression.h"

#include <QtTest>

class TestXPathExpression : public QObject
{
    Q_OBJECT

private slots:
    void build_data()
    {
        using E = CXPathExpression;
        // The choices are int columns so that -1 can mean nothing chosen beside the enum values.
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("conditionName");
        QTest::addColumn<int>("relation");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expression");
        // Anywhere gives "//", then comes the node "book", and Where with Equals gives [@id="5"]
        // with the value in quotes.
        QTest::newRow("attribute equals") << int(E::Find) << "book" << int(E::Anywhere) << int(E::Where) << "id"
                                          << int(E::Equals) << "5" << "//book[@id=\"5\"]";
        // InRoot gives a single slash, "element" becomes * and FindFirst adds [1].
        QTest::newRow("first below the root")
            << int(E::FindFirst) << "element" << int(E::InRoot) << -1 << "" << -1 << "" << "/*[1]";
        // With a child scope the condition name is the parent, although no condition is chosen.
        QTest::newRow("children of") << int(E::Find) << "title" << int(E::ChildrenOf) << -1 << "catalog" << -1 << ""
                                     << "//catalog/title";
        // The first * is the level skipped, the second is "element". FindAll adds no position.
        QTest::newRow("grandchildren of")
            << int(E::FindAll) << "element" << int(E::GrandchildrenOf) << -1 << "list" << -1 << "" << "//list/*/*";
        // Without a parent name the "//list" part gives way to a single slash.
        QTest::newRow("grandchildren, no parent")
            << int(E::Find) << "item" << int(E::GrandchildrenOf) << -1 << "" << -1 << "" << "/*/item";
        QTest::newRow("scope alone") << int(E::Find) << "" << int(E::Anywhere) << -1 << "" << -1 << "" << "//";
        // [last()] needs a step to filter, so without a node it is left out.
        QTest::newRow("last without a node") << int(E::FindLast) << "" << int(E::InCurrent) << -1 << "" << -1 << ""
                                             << "./";
        QTest::newRow("last in current") << int(E::FindLast) << "item" << int(E::InCurrent) << -1 << "" << -1 << ""
                                         << "./item[last()]";
        QTest::newRow("having") << int(E::Find) << "item" << int(E::Anywhere) << int(E::Having) << "n" << -1 << ""
                                << "//item[@n]";
        QTest::newRow("that contain") << int(E::FindFirst) << "list" << int(E::Anywhere) << int(E::ThatContain)
                                      << "item" << -1 << "" << "//list[item][1]";
        // An empty name drops the whole condition, brackets included.
        QTest::newRow("condition without a name")
            << int(E::Find) << "item" << int(E::Anywhere) << int(E::Where) << "" << -1 << "" << "//item";
        QTest::newRow("and") << int(E::Find) << "item" << int(E::Anywhere) << int(E::Where) << "n" << int(E::And) << "x"
                             << "//item[@n and \"x\"]";
        // With no scope the expression starts at the node name, without a slash.
        QTest::newRow("is not") << int(E::Find) << "item" << -1 << int(E::Where) << "n" << int(E::IsNot) << ""
                                << "item[@n not ";
        QTest::newRow("nothing chosen") << -1 << "" << -1 << -1 << "" << -1 << "" << "";
    }
    void build()
    {
        QFETCH(int, operation);
        QFETCH(QString, node);
        QFETCH(int, scope);
        QFETCH(int, condition);
        QFETCH(QString, conditionName);
        QFETCH(int, relation);
        QFETCH(QString, value);
        QFETCH(QString, expression);
        // Four of the arguments are plain int, so two of them swapped would still compile and show
        // only in the results.
        QCOMPARE(CXPathExpression::Build(operation, node, scope, condition, conditionName, relation, value),
                 expression);
    }
};

LEXARA_TEST(TestXPathExpression);
#include "tst_xpathexpression.moc"
