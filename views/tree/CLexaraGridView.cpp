/*
 * Shows nodes as rows of an editable grid and hands the rows back as CGridRowItem values for a
 * commit. Rows come in through InsertNodeRow, on which AddNodeRow builds for rows that stand for a
 * DOM node. m_origins runs parallel to the rows below the fixed header, so inserting, deleting and
 * clearing must change both together. Edits are checked when they end, and refused text is put
 * back. The nodes of deleted rows wait in m_removedOrigins until TakeRemovedOrigins collects them.
 */
#include "views/tree/CLexaraGridView.h"

#include "documents/CLexaraDoc.h"
#include "documents/XmlDocumentCommandIds.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "platform/grid/CGridCtrl.h"
#include "views/tree/CLexaraTreeView.h"
#include "views/tree/NodeRowKinds.h"
#include "views/tree/NodeValueRules.h"
#include "views/tree/TreeTabViews.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

constexpr int kGridControlId = 1062;
constexpr fw::CommandId kDeleteRow = 1164;
const QColor kReadOnlyGrey(128, 128, 128);

struct ColumnLayout
{
    const char *header;
    int width;
};
// The order must match the Column enum, whose values serve as cell indexes throughout.
constexpr ColumnLayout kColumns[] = {{"Type", 120}, {"Name", 75}, {"Value", 150}};

// The insert commands with the row kind each appends.
constexpr std::pair<fw::CommandId, int> kInsertCommands[] = {
    {app::cmd::InsertAttribute, dom::NODE_ATTRIBUTE}, {app::cmd::InsertText, dom::NODE_TEXT},
    {app::cmd::InsertComment, dom::NODE_COMMENT},     {app::cmd::InsertPI, dom::NODE_PROCESSING_INSTRUCTION},
    {app::cmd::InsertCData, dom::NODE_CDATA_SECTION},
};

// Text, comment and CDATA rows have no name.
bool hasNoName(int type)
{
    return type == dom::NODE_TEXT || type == dom::NODE_COMMENT || type == dom::NODE_CDATA_SECTION;
}

} // namespace

CLexaraGridView::CLexaraGridView(QWidget *parent) : QWidget(parent), m_grid(new CGridCtrl(this))
{
    setObjectName(QStringLiteral("PropertyGrid"));
    m_grid->setObjectName(QStringLiteral("Grid%1").arg(kGridControlId));
    m_grid->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // Focus lands on the grid or its viewport rather than on this wrapper, so eventFilter watches
    // both to make the view active.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &CGridCtrl::comboSelectionChanged, this, &CLexaraGridView::OnComboSelection);
    connect(m_grid, &CGridCtrl::editBegun, this, &CLexaraGridView::OnEditBegun);
    connect(m_grid, &CGridCtrl::editEnded, this, &CLexaraGridView::OnEditEnded);
    connect(m_grid, &CGridCtrl::rightClicked, this, &CLexaraGridView::OnRightClick);
    // The commands share one handler; each lambda copies its own row kind.
    for (const auto &[id, type] : kInsertCommands)
        addCommand(id, [this, type = type] { InsertNodeRow(type); });
    addCommand(kDeleteRow, [this] { DeleteFocusRow(); });
    SetupGrid();
}

CLexaraGridView::~CLexaraGridView() = default;

CLexaraDoc *CLexaraGridView::GetDocument() const
{
    return qobject_cast<CLexaraDoc *>(document());
}

CLexaraTreeView *CLexaraGridView::GetTreeView() const
{
    return treeTabView<CLexaraTreeView>(*this);
}

void CLexaraGridView::onInitialUpdate()
{
    fw::View::onInitialUpdate();
    SetupGrid();
}

void CLexaraGridView::SetupGrid()
{
    // Both the constructor and onInitialUpdate call this. The flag keeps the second call from
    // cutting a filled grid back to its header with SetRowCount(1).
    if (m_bSetUp)
        return;
    m_bSetUp = true;
    m_grid->SetEditable(true);
    m_grid->SetListMode(false);
    m_grid->SetGridBkColor(QColor(255, 255, 255));
    m_grid->SetTextBkColor(QColor(255, 255, 224));
    m_grid->SetColumnCount(int(std::size(kColumns)));
    m_grid->SetRowCount(1);
    m_grid->SetFixedRowCount(1);
    m_grid->SetFixedColumnCount(0);
    m_grid->SetRowHeight(0, 20);
    for (int column = 0; column < int(std::size(kColumns)); ++column) {
        m_grid->SetItemText(0, column, QString::fromLatin1(kColumns[column].header));
        m_grid->SetColumnWidth(column, kColumns[column].width);
    }
}

int CLexaraGridView::GetNodeRowCount() const
{
    // The header is no node row: 4 grid rows with 1 fixed give 3 node rows, with indexes 0 to 2.
    return m_grid->GetRowCount() - m_grid->GetFixedRowCount();
}

void CLexaraGridView::GetNodeRow(int index, CGridRowItem &row) const
{
    // A bad index leaves the caller's row untouched, so it keeps whatever it held before.
    if (index < 0 || index >= GetNodeRowCount())
        return;
    const int gridRow = index + m_grid->GetFixedRowCount();
    // The type is read back from the word in the cell, so a word that is not offered gives type 0.
    row.SetType(GetNodeTypeFromText(m_grid->GetItemText(gridRow, TypeColumn)));
    row.SetName(m_grid->GetItemText(gridRow, NameColumn));
    row.SetValue(m_grid->GetItemText(gridRow, ValueColumn));
}

int CLexaraGridView::InsertNodeRow(int nodeType)
{
    // The origin is appended to m_origins, so this relies on the new row being the last one; a row
    // put in the middle would pair later rows with the wrong nodes.
    const int row = m_grid->InsertRow();
    m_origins.append(RowOrigin());
    m_grid->SetItemText(row, NameColumn, QString());
    m_grid->SetItemText(row, ValueColumn, QString());
    // Must come before the type text: GetTypeText answers only for kinds in m_offeredKinds, which
    // SetTypeCombo fills. The other way round, the first row would get an empty type.
    SetTypeCombo(row);
    m_grid->SetItemText(row, TypeColumn, GetTypeText(nodeType));
    // The focus goes to the first cell the user has to fill, which is the value when the kind has
    // no name.
    if (hasNoName(nodeType)) {
        SetNameCellReadOnly(row, true);
        m_grid->SetFocusCell(CCellID(row, ValueColumn));
    } else {
        m_grid->SetFocusCell(CCellID(row, NameColumn));
    }
    // The list of names depends on the element, so SetElementName has to be called before the rows
    // are made.
    if (!m_elementName.isEmpty() && nodeType == dom::NODE_ATTRIBUTE)
        SetAttributeNameCombo(row);
    m_grid->update();
    return row;
}

int CLexaraGridView::InsertAttributeRow()
{
    return InsertNodeRow(dom::NODE_ATTRIBUTE);
}

int CLexaraGridView::InsertTextRow()
{
    return InsertNodeRow(dom::NODE_TEXT);
}

int CLexaraGridView::InsertCommentRow()
{
    return InsertNodeRow(dom::NODE_COMMENT);
}

int CLexaraGridView::InsertProcessInstructionRow()
{
    return InsertNodeRow(dom::NODE_PROCESSING_INSTRUCTION);
}

int CLexaraGridView::InsertCDATARow()
{
    return InsertNodeRow(dom::NODE_CDATA_SECTION);
}

void CLexaraGridView::AddNodeRow(int nodeType, const QString &name, const QString &value, const dom::NodePtr &origin)
{
    const int row = InsertNodeRow(nodeType);
    // The DOM gives text, comment and CDATA nodes names such as "#text", which must not show up in
    // the greyed name cell.
    if (nodeType == dom::NODE_ATTRIBUTE || nodeType == dom::NODE_PROCESSING_INSTRUCTION)
        m_grid->SetItemText(row, NameColumn, name);
    m_grid->SetItemText(row, ValueColumn, value);
    // Comes last because SetRowOrigin reads the cells back as the filled record. An earlier call
    // would record an empty row, and the node's own text would look like an edit.
    if (origin)
        SetRowOrigin(row - m_grid->GetFixedRowCount(), origin);
}

void CLexaraGridView::ClearNodeRows()
{
    m_grid->DeleteNonFixedRows();
    m_origins.clear();
    // Removals not yet taken are dropped as well, so a commit has to run before the rows are
    // cleared.
    m_removedOrigins.clear();
}

void CLexaraGridView::SetElementName(const QString &name)
{
    m_elementName = name;
}

dom::NodePtr CLexaraGridView::GetRowOrigin(int index) const
{
    // A row the user added has an entry with a null node, so it gives the same answer as an index
    // out of range.
    return index >= 0 && index < m_origins.size() ? m_origins[index].node : dom::NodePtr();
}

CGridRowItem CLexaraGridView::GetRowAsFilled(int index) const
{
    return index >= 0 && index < m_origins.size() ? m_origins[index].filled : CGridRowItem();
}

void CLexaraGridView::SetRowOrigin(int index, const dom::NodePtr &node)
{
    if (index < 0 || index >= m_origins.size())
        return;
    CGridRowItem row;
    GetNodeRow(index, row);
    // The cells as they read now become the new baseline, so the next commit sees this row as
    // unchanged.
    m_origins[index] = {node, row};
}

QList<dom::NodePtr> CLexaraGridView::TakeRemovedOrigins()
{
    // The list is emptied as it is handed over, so a second call gives nothing until another row
    // is deleted.
    return std::exchange(m_removedOrigins, {});
}

void CLexaraGridView::EndEdit()
{
    m_grid->EndEditing();
}

QString CLexaraGridView::GetTypeText(int nodeType) const
{
    // A kind that the table knows but the grid does not offer at present gives an empty word too.
    for (const NodeRowKind &kind : kNodeRowKinds) {
        if (kind.type == nodeType && m_offeredKinds.contains(QLatin1String(kind.word)))
            return QString::fromLatin1(kind.word);
    }
    return {};
}

int CLexaraGridView::GetNodeTypeFromText(const QString &word) const
{
    // Zero stands for no usable kind. The match is exact, including upper and lower case.
    if (!m_offeredKinds.contains(word))
        return 0;
    for (const NodeRowKind &kind : kNodeRowKinds) {
        if (word == QLatin1String(kind.word))
            return kind.type;
    }
    return 0;
}

void CLexaraGridView::SetTypeCombo(int row)
{
    // Read afresh for each new row and kept for the whole grid, so the words in older rows are
    // also looked up in the newest list.
    m_offeredKinds = OfferedRowKinds();
    m_grid->SetComboCell(row, TypeColumn, m_offeredKinds);
}

void CLexaraGridView::SetAttributeNameCombo(int row)
{
    fw::guarded([&] {
        CLexaraDoc *doc = GetDocument();
        // The names come from the document's model; without a document or a model the name cell
        // gets no list.
        const dom::NodePtr model = doc ? doc->GetMenuModelNode() : dom::NodePtr();
        if (!model)
            return;
        // The element name is quoted with a mark it does not hold; a name holding both marks
        // matches no entry.
        const QChar quote = m_elementName.contains(QLatin1Char('"')) ? QLatin1Char('\'') : QLatin1Char('"');
        if (m_elementName.contains(quote))
            return;
        dom::SelectionPtr selection;
        // For an element p this gives ./Element[@name = "p"]/ContentAttribute. Both arguments go
        // in with one call, so a "%1" inside the name is not replaced in turn.
        const QString xpath = QStringLiteral("./Element[@name = %1%2%1]/ContentAttribute").arg(quote, m_elementName);
        if (HVXmlDom::selectNodesUsingXPATH(model, xpath, selection) <= 0)
            return;
        QStringList names;
        for (long i = 0; i < selection->length(); ++i) {
            QString name;
            HVXmlDom::GetStringAttribute(selection->item(i), QStringLiteral("name"), name);
            names << name;
        }
        m_grid->SetComboCell(row, NameColumn, names);
    });
}

void CLexaraGridView::SetNameCellReadOnly(int row, bool readOnly)
{
    // The state is read, one flag changed and the whole written back, so the cell's other flags
    // survive.
    GridCellState state = m_grid->GetItemState(row, NameColumn);
    state.setFlag(GridCellStateFlag::ReadOnly, readOnly);
    m_grid->SetItemState(row, NameColumn, state);
    m_grid->SetItemBkColour(row, NameColumn, readOnly ? kReadOnlyGrey : QColor());
}

void CLexaraGridView::SetFocusCellText(const QString &text)
{
    const CCellID cell = m_grid->GetFocusCell();
    // TypeColumn is 0, so this test shuts out the type cell and a negative column alike; the type
    // is chosen from its combo instead.
    if (!cell.IsValid() || cell.col <= TypeColumn || m_grid->IsCellFixed(cell.row, cell.col))
        return;
    m_grid->SetItemText(cell.row, cell.col, text);
    update();
    MarkModified();
}

void CLexaraGridView::DeleteFocusRow()
{
    const CCellID cell = m_grid->GetFocusCell();
    const int index = cell.row - m_grid->GetFixedRowCount();
    // With one header row, focus on grid row 3 means index 2. The row goes first, so when the grid
    // refuses to delete it m_origins stays in step.
    if (cell.IsValid() && m_grid->DeleteRow(cell.row) && index >= 0 && index < m_origins.size()) {
        // A row the user added has no node, so nothing has to be taken out of the DOM for it.
        if (const dom::NodePtr origin = m_origins.takeAt(index).node)
            m_removedOrigins << origin;
    }
    m_grid->update();
    MarkModified();
}

void CLexaraGridView::OnComboSelection(const CCellID &cell)
{
    if (cell.row >= m_grid->GetFixedRowCount() && cell.col == TypeColumn) {
        const int type = GetNodeTypeFromText(m_grid->GetItemText(cell.row, TypeColumn));
        // The name cell follows the new kind: locked for kinds without a name, open for the
        // others. A word that gives type 0 leaves it as it was.
        if (hasNoName(type))
            SetNameCellReadOnly(cell.row, true);
        else if (type != 0)
            SetNameCellReadOnly(cell.row, false);
    }
    update();
    MarkModified();
}

void CLexaraGridView::OnEditBegun(const CCellID &cell)
{
    m_editCell = cell;
    // Kept now because the cell already holds the new text by the time OnEditEnded runs.
    m_textBeforeEdit = m_grid->GetItemText(cell.row, cell.col);
}

QString CLexaraGridView::TextBeforeEdit(const CCellID &cell) const
{
    if (cell == m_editCell)
        return m_textBeforeEdit;
    // A paste changes cells without an edit: they go back to what they were filled with.
    const CGridRowItem filled = GetRowAsFilled(cell.row - m_grid->GetFixedRowCount());
    // OnEditEnded lets only name and value cells through, so what is not the name is the value. A
    // row that was never filled goes back to empty text.
    return cell.col == NameColumn ? filled.GetName() : filled.GetValue();
}

void CLexaraGridView::OnEditEnded(const CCellID &cell)
{
    if (cell.row < m_grid->GetFixedRowCount() || cell.col <= TypeColumn)
        return;
    const QString text = m_grid->GetItemText(cell.row, cell.col);
    // Fetched before the reset of m_editCell below, which TextBeforeEdit compares with. The reset
    // then keeps a later paste into the same cell from being taken for this edit.
    const QString before = TextBeforeEdit(cell);
    m_editCell = CCellID();
    if (const QString problem = CellProblem(cell.row, cell.col, text); !problem.isEmpty()) {
        // The old text is back before the message opens, so the refused text is not in the grid
        // while the message waits for an answer.
        m_grid->SetItemText(cell.row, cell.col, before);
        fw::Prompt::show(problem);
        return;
    }
    MarkModified();
}

QString CLexaraGridView::CellProblem(int row, int column, const QString &text) const
{
    const int type = GetNodeTypeFromText(m_grid->GetItemText(row, TypeColumn));
    // Whether a value is allowed depends on the type and name in the same row, so both are read
    // from the grid.
    if (column == ValueColumn)
        return NodeValueProblem(type, m_grid->GetItemText(row, NameColumn), text);
    // An empty name passes, as a new row starts with one; kinds without a name have nothing to
    // check.
    if (text.isEmpty() || (type != dom::NODE_ATTRIBUTE && type != dom::NODE_PROCESSING_INSTRUCTION))
        return {};
    if (const QString problem = NodeNameProblem(text); !problem.isEmpty())
        return problem;
    if (type != dom::NODE_ATTRIBUTE)
        return {};
    // The row itself is skipped, or its own text would count as a duplicate. Only attribute rows
    // clash: an instruction may share the name.
    for (int other = m_grid->GetFixedRowCount(); other < m_grid->GetRowCount(); ++other) {
        if (other != row && m_grid->GetItemText(other, NameColumn) == text
            && GetNodeTypeFromText(m_grid->GetItemText(other, TypeColumn)) == dom::NODE_ATTRIBUTE)
            return QStringLiteral("The element already has an attribute \"%1\".").arg(text);
    }
    return {};
}

void CLexaraGridView::MarkModified()
{
    if (CLexaraDoc *doc = GetDocument())
        doc->setModifiedFlag(true);
}

bool CLexaraGridView::onCommand(fw::CommandId id)
{
    // The inner grid is asked first, and the handlers added in the constructor get what it does
    // not take. onUpdateCommand keeps the same order, so the state shown belongs to the handler
    // that will run.
    return m_grid->onCommand(id) || fw::View::onCommand(id);
}

bool CLexaraGridView::onUpdateCommand(fw::CommandId id, fw::CommandState &state)
{
    return m_grid->onUpdateCommand(id, state) || fw::View::onUpdateCommand(id, state);
}

void CLexaraGridView::onActivateView(bool activate, fw::View *activated, fw::View *deactivated)
{
    // Leaving the grid for another view writes its rows into the node they belong to (a commit
    // writes only what changed, so it runs whether or not a cell has the focus).
    if (!activate && activated != this) {
        // Text still in an open cell editor has to reach its cell first, or the commit would read
        // the old value.
        EndEdit();
        // When the two items differ, a selection change is under way and OnSelChanged commits the
        // previous item itself.
        if (CLexaraTreeView *tree = GetTreeView(); tree && tree->m_prevItem == tree->m_curItem)
            tree->CommitNodeChanges(tree->m_prevItem);
    }
    setUpdatesEnabled(true);
    update();
    fw::View::onActivateView(activate, activated, deactivated);
}

bool CLexaraGridView::eventFilter(QObject *watched, QEvent *event)
{
    // The focus event is only watched; the base filter lets it go on to the grid.
    if (event->type() == QEvent::FocusIn)
        activateInFrame(*this);
    return QWidget::eventFilter(watched, event);
}
