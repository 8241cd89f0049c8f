/*
 * Shows the field map as an editable grid and keeps its cells consistent while the user works.
 * Edits made through the combo delegate and calls to chooseNodeType or chooseLevel both reach
 * onItemChanged through the table's cellChanged signal, which applies the attribute rule or
 * extends the levels and re-sorts. The grid itself is the only store of the mapping: rows() reads
 * it back for sorting and for building the map on Next. Code that writes cells itself sets
 * m_updating, so that its own changes do not start this handling again.
 */
#include "tools/wizard/ImportMapPage.h"

#include "platform/framework/Guarded.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Used by index as well as offered in the combos: entry 0 is the element kind and entry 1 the
// attribute kind, so the order matters.
const QStringList NodeTypes{QStringLiteral("Element"), QStringLiteral("Attribute")};
const QStringList ValueTypes{QStringLiteral("Text"), QStringLiteral("CDATA")};
// "Last Level" stays at the end; onLevelChanged inserts further numbered levels before it.
const QStringList InitialLevels{QStringLiteral("1 Level"), LastLevelText};
const QColor Grey(128, 128, 128);
const QColor PaleYellow(255, 255, 224);

// Combo editors for the three choice columns, offering the page's current options.
class ChoiceDelegate : public QStyledItemDelegate
{
public:
    ChoiceDelegate(const CImportCommonMapPage *page, QObject *parent) : QStyledItemDelegate(parent), m_page(page) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Asked for at each edit, so a combo offers the levels that exist at that moment. The two
        // name columns have no options and get the standard text editor.
        const QStringList options = CImportCommonMapPage::optionsOf(index.column(), m_page->levelOptions());
        if (options.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        combo->addItems(options);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentText(index.data().toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Writing to the model raises cellChanged, which is how a combo choice reaches the page's
        // rules.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            model->setData(index, combo->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    const CImportCommonMapPage *m_page;
};

// Changing flags or background also raises cellChanged once the item is in the table, so callers
// hold m_updating.
void setReadOnly(QTableWidgetItem *item, bool readOnly)
{
    item->setFlags(readOnly ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
    item->setBackground(readOnly ? Grey : PaleYellow);
}

} // namespace

CImportCommonMapPage::CImportCommonMapPage(QWidget *parent)
    : CNGWizardPage(tr("Import Wizard"), parent)
    , m_grid(new QTableWidget(0, 5, this))
    , m_levelOptions(InitialLevels)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Map recordset names to XML names and types "), this));
    layout->addWidget(m_grid, 1);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("XML Name"),
                                       QStringLiteral("Node Type"), QStringLiteral("Value Type"),
                                       QStringLiteral("Level")});
    // Never narrower than the header's own text.
    const int widths[] = {95, 95, 85, 60, 85};
    for (int column = 0; column < 5; ++column)
        m_grid->setColumnWidth(column, std::max(widths[column], m_grid->horizontalHeader()->sectionSizeHint(column)));
    m_grid->horizontalHeader()->setFixedHeight(20);
    m_grid->verticalHeader()->hide();
    m_grid->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    m_grid->setItemDelegate(new ChoiceDelegate(this, m_grid));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // cellChanged fires for changes made by code as well as by the user, hence the m_updating test
    // in onItemChanged.
    connect(m_grid, &QTableWidget::cellChanged, this, &CImportCommonMapPage::onItemChanged);
    connect(m_grid, &QTableWidget::customContextMenuRequested, this, &CImportCommonMapPage::showMenu);
}

QStringList CImportCommonMapPage::optionsOf(int column, const QStringList &levelOptions)
{
    switch (column) {
    case NodeTypeColumn: return NodeTypes;
    case ValueTypeColumn: return ValueTypes;
    case LevelColumn: return levelOptions;
    default: return {};
    }
}

// The grid is rebuilt on each visit, also when coming Back from the last page, so earlier edits
// are discarded.
void CImportCommonMapPage::OnSetActive()
{
    SetWizardButtons(CNGWizard::BackButton | CNGWizard::NextButton);
    CNGWizard *wizard = GetWizard();
    if (wizard && wizard->m_recordSet)
        rebuild();
}

// Needs a wizard with a record set, which OnSetActive checks first.
void CImportCommonMapPage::rebuild()
{
    CNGWizard *wizard = GetWizard();
    m_levelOptions = InitialLevels;
    m_grid->setRowCount(0);
    const QString nodeType = wizard->m_mapFieldsAsElements ? NodeTypes[0] : NodeTypes[1];
    for (const QString &field : wizard->m_recordSet->fieldNames()) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        // A field starts with its own name as XML name, as Text and at the last level.
        writeRow(row, {field, field, nodeType, ValueTypes[0], LastLevelText});
        m_grid->setCurrentCell(row, XmlNameColumn);
    }
}

void CImportCommonMapPage::writeRow(int row, const FieldMapRow &values)
{
    // The rollback restores the previous value, not false, so the nested guard in
    // applyValueTypeRule does not end this one early.
    const QScopedValueRollback guard(m_updating, true);
    const QString texts[] = {values.fieldName, values.xmlName, values.nodeType, values.valueType, values.level};
    for (int column = 0; column < 5; ++column) {
        auto *item = new QTableWidgetItem(texts[column]);
        setReadOnly(item, column == FieldNameColumn);
        // setItem deletes the item it replaces, so item pointers do not survive a writeRow or a
        // sort.
        m_grid->setItem(row, column, item);
    }
    applyValueTypeRule(row);
}

QList<FieldMapRow> CImportCommonMapPage::rows() const
{
    QList<FieldMapRow> result;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        // Relies on every cell having an item, which writeRow ensures for all five columns.
        const auto text = [&](int column) { return m_grid->item(row, column)->text(); };
        result.append({text(FieldNameColumn), text(XmlNameColumn), text(NodeTypeColumn), text(ValueTypeColumn),
                       text(LevelColumn)});
    }
    return result;
}

void CImportCommonMapPage::applyValueTypeRule(int row)
{
    const QScopedValueRollback guard(m_updating, true);
    QTableWidgetItem *valueType = m_grid->item(row, ValueTypeColumn);
    const bool attribute = m_grid->item(row, NodeTypeColumn)->text() == NodeTypes[1];
    // An attribute is forced to Text and its cell locked. Going back to an element unlocks the
    // cell but does not bring back an earlier CDATA.
    if (attribute)
        valueType->setText(ValueTypes[0]);
    setReadOnly(valueType, attribute);
}

void CImportCommonMapPage::chooseNodeType(int row, const QString &nodeType)
{
    // Deliberately unguarded: the resulting cellChanged runs the same rule as a user's choice.
    m_grid->item(row, NodeTypeColumn)->setText(nodeType);
}

void CImportCommonMapPage::chooseLevel(int row, const QString &level)
{
    m_grid->item(row, LevelColumn)->setText(level);
}

void CImportCommonMapPage::onItemChanged(int row, int column)
{
    if (m_updating)
        return;
    if (column == NodeTypeColumn)
        applyValueTypeRule(row);
    else if (column == LevelColumn)
        onLevelChanged(row);
}

void CImportCommonMapPage::onLevelChanged(int row)
{
    // The numbered levels offered grow one at a time, up to one less than the number of fields.
    const int level = leadingLevel(m_grid->item(row, LevelColumn)->text());
    // With four fields the list starts with 2 entries. Choosing "1 Level" gives next = 2, which
    // equals the size, so "2 Level" goes in at index 1; choosing "2 Level" then adds "3 Level".
    // There next = 4 is not below 4 and growth stops. "Last Level" gives next = 1, which never
    // equals the size.
    const int next = level + 1;
    if (next < m_grid->rowCount() && next == m_levelOptions.size())
        m_levelOptions.insert(level, QStringLiteral("%1 Level").arg(next));
    sortByLevel();
}

void CImportCommonMapPage::sortByLevel()
{
    QList<FieldMapRow> sorted = rows();
    // Levels compare as text; digits come before "L", so numbered rows precede the "Last Level"
    // ones. The stable sort keeps rows of equal level in their present order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FieldMapRow &a, const FieldMapRow &b) { return a.level < b.level; });
    for (int row = 0; row < sorted.size(); ++row)
        writeRow(row, sorted.at(row));
}

void CImportCommonMapPage::deleteFocusRow()
{
    // currentRow is -1 when no cell is current. A deleted field is left out of the map built on
    // Next.
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_grid->rowCount())
        return;
    m_grid->removeRow(row);
    sortByLevel();
}

void CImportCommonMapPage::showMenu(const QPoint &position)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Delete Row"), this, &CImportCommonMapPage::deleteFocusRow);
    // The position is in viewport coordinates, so it is mapped from the viewport and not from the
    // grid with its header.
    menu.exec(m_grid->viewport()->mapToGlobal(position));
}

bool CImportCommonMapPage::OnWizardNext()
{
    CNGWizard *wizard = GetWizard();
    if (!wizard)
        return true;
    // buildFieldMap derives a Last Level row's depth from the numbered rows above it, so those
    // must come first.
    sortByLevel();
    // A failure is shown; the last page follows all the same.
    fw::guarded([&] {
        const QStringList order = buildFieldMap(rows(), wizard->m_fieldMap);
        // With no numbered level there is nothing to sort by, and the record set keeps its order.
        if (!order.isEmpty() && wizard->m_recordSet)
            wizard->m_recordSet->sort(order);
    });
    return true;
}
