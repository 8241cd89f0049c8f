/*
 * Offers phrase lists whose current indexes and texts are fed to CXPathExpression::Build, with the
 * result shown in an editable output field. A change in a list or in the value leads to
 * rebuildQuery; scope and condition first decide which names the condition name list offers.
 * Element names are read once from the document's DTD at construction, attribute names when a
 * condition is chosen. The caller reads the result with OutputQuery after the dialog is accepted.
 */
#include "tools/find/CXPathQueryBuilderDlg.h"

#include "documents/CLexaraDoc.h"
#include "tools/find/CXPathExpression.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr int MaxValueLength = 100;
constexpr int MaxQueryLength = 1000;
const QString AnyElement = QStringLiteral("element");

// Only the index of a phrase reaches Build, so these four lists must keep the order of the enums
// in CXPathExpression. "Find Last" at index 3, for example, is FindLast.
const QStringList Operations = {QStringLiteral("Find"), QStringLiteral("Find All"), QStringLiteral("Find First"),
                                QStringLiteral("Find Last")};
const QStringList Scopes = {QStringLiteral("Anywhere"), QStringLiteral("In current"), QStringLiteral("In Root"),
                            QStringLiteral("That are Children of"), QStringLiteral("That are Grandchildren of")};
const QStringList Conditions = {QStringLiteral("Where"), QStringLiteral("Having"), QStringLiteral("That contain")};
const QStringList Relations = {QStringLiteral("="), QStringLiteral("and"), QStringLiteral("or"),
                               QStringLiteral("is/are not")};

} // namespace

CXPathQueryBuilderDlg::CXPathQueryBuilderDlg(QWidget *parent, CLexaraDoc *document)
    : QDialog(parent)
    , m_document(document)
    , m_value(new QLineEdit(this))
    , m_output(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("XPath Query Builder"));
    auto *kinds = new QGroupBox(QStringLiteral("Select"), this);
    auto *kindLayout = new QHBoxLayout(kinds);
    auto *elements = new QRadioButton(QStringLiteral("Elements"), kinds);
    auto *attributes = new QRadioButton(QStringLiteral("Attributes"), kinds);
    // Only elements are searched.
    attributes->setEnabled(false);
    elements->setChecked(true);
    kindLayout->addWidget(elements);
    kindLayout->addWidget(attributes);

    auto *lists = new QHBoxLayout;
    // Creates one box per value of the List enum in its order, because list() uses the value as an
    // index into m_lists. Relation must stay the last value, or the later boxes would not be
    // created.
    for (int i = 0; i <= Relation; ++i) {
        auto *list = new QComboBox(this);
        lists->addWidget(list);
        m_lists << list;
    }
    list(Operation)->addItems(Operations);
    list(Scope)->addItems(Scopes);
    list(Condition)->addItems(Conditions);
    list(Relation)->addItems(Relations);
    if (m_document)
        m_document->GetDtdElementNames(m_elementNames);
    fillWithNodeNames(list(NodeName));
    // Qt selects the first entry when items are added to an empty box, so each list is put back to
    // -1, nothing chosen. Only the operation gets a default, and Find adds no text to the query.
    // This runs before the signals are connected, so it triggers no rebuild.
    for (QComboBox *each : std::as_const(m_lists))
        each->setCurrentIndex(-1);
    list(Operation)->setCurrentIndex(CXPathExpression::Find);

    m_value->setMaxLength(MaxValueLength);
    m_output->setMaxLength(MaxQueryLength);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QFormLayout(this);
    layout->addRow(kinds);
    layout->addRow(lists);
    layout->addRow(QStringLiteral("Value"), m_value);
    layout->addRow(QStringLiteral("Output Query String :"), m_output);
    layout->addRow(buttons);

    for (List each : {Operation, NodeName, ConditionName, Relation})
        connect(list(each), &QComboBox::currentIndexChanged, this, &CXPathQueryBuilderDlg::rebuildQuery);
    // These two refill the name list before the query is built again.
    connect(list(Scope), &QComboBox::currentIndexChanged, this, &CXPathQueryBuilderDlg::OnScopeChanged);
    connect(list(Condition), &QComboBox::currentIndexChanged, this, &CXPathQueryBuilderDlg::OnConditionChanged);
    connect(m_value, &QLineEdit::textChanged, this, &CXPathQueryBuilderDlg::rebuildQuery);
    rebuildQuery();
}

// Returns the field as it stands, including what the user typed into it after the last rebuild.
QString CXPathQueryBuilderDlg::OutputQuery() const
{
    return m_output->text();
}

void CXPathQueryBuilderDlg::refill(QComboBox *list, const QStringList &entries)
{
    // Clearing, adding and deselecting would each signal an index change and build a query from a
    // half-filled list. The slots that refill a list call rebuildQuery themselves afterwards.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(-1);
}

void CXPathQueryBuilderDlg::fillWithNodeNames(QComboBox *list) const
{
    refill(list, QStringList{QString(), AnyElement} + m_elementNames);
}

// In these two scopes the condition name becomes part of the path: Children of with "book" and the
// node name "title" gives //book/title. Going back to another scope enables the condition again
// but leaves the names in place until a condition is chosen.
void CXPathQueryBuilderDlg::OnScopeChanged()
{
    const int scope = list(Scope)->currentIndex();
    const bool below = scope == CXPathExpression::ChildrenOf || scope == CXPathExpression::GrandchildrenOf;
    // The name list then names the parent elements; a condition would have no place.
    if (below)
        fillWithNodeNames(list(ConditionName));
    list(Condition)->setEnabled(!below);
    rebuildQuery();
}

// "That contain" tests for a child element, so it offers element names; the other conditions test
// an attribute and offer those of the node chosen at this moment. If no node is chosen, or the DTD
// lists no attributes for it, the previous names stay. The document is held by a QPointer, which
// turns null if the document is destroyed.
void CXPathQueryBuilderDlg::OnConditionChanged()
{
    const QString nodeName = list(NodeName)->currentText();
    if (!nodeName.isEmpty()) {
        if (list(Condition)->currentIndex() == CXPathExpression::ThatContain) {
            fillWithNodeNames(list(ConditionName));
        } else if (m_document) {
            QStringList attributes;
            m_document->GetDtdElementAttributes(nodeName, attributes);
            if (!attributes.isEmpty())
                refill(list(ConditionName), attributes);
        }
    }
    rebuildQuery();
}

// Replaces the whole output field, so text edited there by hand is lost at the next change of a
// list or the value.
void CXPathQueryBuilderDlg::rebuildQuery()
{
    m_output->setText(CXPathExpression::Build(list(Operation)->currentIndex(), list(NodeName)->currentText(),
                                              list(Scope)->currentIndex(), list(Condition)->currentIndex(),
                                              list(ConditionName)->currentText(), list(Relation)->currentIndex(),
                                              m_value->text()));
}
