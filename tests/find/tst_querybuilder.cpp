/*
 * Drives the query builder dialog through its combo boxes and value field and compares what
 * OutputQuery returns after the choices. The helpers reach a box by its List key and pick entries
 * by their visible text, so the tests depend on the exact wording offered. Where element and
 * attribute names are needed, describeDtd fills the document before the dialog is built over it;
 * one test runs with no document at all.
 */
#include "tests/find/DtdDescription.h"
#include "tests/support/TestMain.h"
#include "tools/find/CXPathQueryBuilderDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

using List = CXPathQueryBuilderDlg::List;

QStringList entries(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Fails the test when the text is not offered. QVERIFY2 returns from this helper alone, so the
// caller still goes on, with the box unchanged.
void choose(CXPathQueryBuilderDlg &builder, List which, const QString &text)
{
    QComboBox *list = builder.list(which);
    const int index = list->findText(text, Qt::MatchExactly);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
}

// The empty entry and "element" are there even without a document; the other three come from the
// described DTD.
const QStringList NodeNames = {"", "element", "list", "item", "empty"};

} // namespace

class TestQueryBuilder : public QObject
{
    Q_OBJECT

private slots:
    void withoutDocumentOnlyTheFixedEntries()
    {
        CXPathQueryBuilderDlg builder(nullptr, nullptr);
        QCOMPARE(entries(builder.list(List::NodeName)), (QStringList{"", "element"}));
        QCOMPARE(builder.list(List::Operation)->currentText(), QStringLiteral("Find"));
        QCOMPARE(builder.OutputQuery(), QString());
        choose(builder, List::Scope, "Anywhere");
        QCOMPARE(builder.OutputQuery(), QStringLiteral("//"));
        // A condition on an element needs the DTD's attributes: the name list stays empty.
        choose(builder, List::NodeName, "element");
        choose(builder, List::Condition, "Where");
        QCOMPARE(builder.list(List::ConditionName)->count(), 0);
        // "element" is written as the wildcard *, and a condition without a name adds no brackets.
        QCOMPARE(builder.OutputQuery(), QStringLiteral("//*"));
    }

    // Every change rebuilds the query: lists, then the value as it is typed.
    void choicesComposeTheQuery()
    {
        CLexaraDoc doc;
        describeDtd(doc);
        CXPathQueryBuilderDlg builder(nullptr, &doc);
        QCOMPARE(entries(builder.list(List::NodeName)), NodeNames);
        choose(builder, List::Scope, "Anywhere");
        choose(builder, List::NodeName, "list");
        choose(builder, List::Condition, "Where");
        QCOMPARE(entries(builder.list(List::ConditionName)), QStringList{"kind"});
        choose(builder, List::ConditionName, "kind");
        choose(builder, List::Relation, "=");
        QTest::keyClicks(builder.value(), "big");
        QCOMPARE(builder.OutputQuery(), QStringLiteral("//list[@kind=\"big\"]"));
        // The position goes behind the condition, so it counts among the elements that meet it.
        choose(builder, List::Operation, "Find Last");
        QCOMPARE(builder.OutputQuery(), QStringLiteral("//list[@kind=\"big\"][last()]"));
        // The value and the query keep to their lengths.
        QTest::keyClicks(builder.value(), QString(200, u'x'));
        // "big" is still in the field, so 203 characters were typed in all and the field stopped
        // at 100.
        QCOMPARE(builder.value()->text().size(), 100);
    }

    void conditionsRefillTheNameList()
    {
        CLexaraDoc doc;
        describeDtd(doc);
        CXPathQueryBuilderDlg builder(nullptr, &doc);
        choose(builder, List::NodeName, "list");
        choose(builder, List::Condition, "That contain");
        QCOMPARE(entries(builder.list(List::ConditionName)), NodeNames);
        choose(builder, List::ConditionName, "item");
        // "That contain" names a child element, so the name stands without the @ that "Where" and
        // "Having" put before an attribute.
        QCOMPARE(builder.OutputQuery(), QStringLiteral("list[item]"));
        // An element without attributes leaves the list as it was.
        choose(builder, List::NodeName, "empty");
        choose(builder, List::Condition, "Having");
        QCOMPARE(entries(builder.list(List::ConditionName)), NodeNames);
        QCOMPARE(builder.OutputQuery(), QStringLiteral("empty[@item]"));
    }

    void childScopesNameTheParents()
    {
        CLexaraDoc doc;
        describeDtd(doc);
        CXPathQueryBuilderDlg builder(nullptr, &doc);
        choose(builder, List::NodeName, "item");
        choose(builder, List::Condition, "Where");
        QCOMPARE(entries(builder.list(List::ConditionName)), QStringList{"n"});
        choose(builder, List::Scope, "That are Children of");
        // With a child scope the list names the parent instead of an attribute, so "n" gives way
        // to the element names.
        QCOMPARE(entries(builder.list(List::ConditionName)), NodeNames);
        QVERIFY(!builder.list(List::Condition)->isEnabled());
        // One name list serves both the parent step and the condition, which is why "list" turns
        // up twice in the query.
        choose(builder, List::ConditionName, "list");
        // The condition chosen before still counts, as the list only went grey.
        QCOMPARE(builder.OutputQuery(), QStringLiteral("//list/item[@list"));
        // Index -1 means nothing chosen and takes the condition out of the queries that follow.
        builder.list(List::Condition)->setCurrentIndex(-1);
        choose(builder, List::Scope, "That are Grandchildren of");
        // The change of scope left no parent chosen, so the path begins with a wildcard step.
        QCOMPARE(builder.OutputQuery(), QStringLiteral("/*/item"));
        choose(builder, List::ConditionName, "list");
        QCOMPARE(builder.OutputQuery(), QStringLiteral("//list/*/item"));
        choose(builder, List::Scope, "In Root");
        QVERIFY(builder.list(List::Condition)->isEnabled());
    }
};

LEXARA_TEST(TestQueryBuilder);
#include "tst_querybuilder.moc"
