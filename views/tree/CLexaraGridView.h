#pragma once

#include "documents/XmlTabViews.h"
#include "platform/dom/Dom.h"
#include "platform/framework/View.h"
#include "platform/grid/CCellID.h"
#include "views/tree/CGridRowItem.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

class CGridCtrl;
class CLexaraDoc;
class CLexaraTreeView;
class QMenu;

// The property grid of the TreeView tab: Type, Name and Value of each attribute and leaf child
// of the element the tree shows. The grid never writes the DOM; the tree view reads the rows
// back when it commits. Each row remembers the node it was filled from and how it read then,
// so that a commit rewrites only what the user changed.
class CLexaraGridView : public QWidget, public fw::View, public XmlPropertyGridView
{
    Q_OBJECT

public:
    enum Column { TypeColumn = 0, NameColumn = 1, ValueColumn = 2 };

    explicit CLexaraGridView(QWidget *parent = nullptr);
    ~CLexaraGridView() override;

    CGridCtrl &grid() const { return *m_grid; }
    CLexaraDoc *GetDocument() const;
    CLexaraTreeView *GetTreeView() const;

    int GetNodeRowCount() const;
    void GetNodeRow(int index, CGridRowItem &row) const;
    int InsertNodeRow(int nodeType) override;
    int InsertAttributeRow();
    int InsertTextRow();
    int InsertCommentRow();
    int InsertProcessInstructionRow();
    int InsertCDATARow();
    // A row filled from a node of the DOM (none for a row the user adds).
    void AddNodeRow(int nodeType, const QString &name, const QString &value, const dom::NodePtr &origin = {});
    void ClearNodeRows();
    void SetElementName(const QString &name);
    QString GetElementName() const { return m_elementName; }
    void SetFocusCellText(const QString &text);
    QString GetTypeText(int nodeType) const;
    int GetNodeTypeFromText(const QString &word) const;

    // The node a row was filled from and the row as it read then; null and an empty record for
    // rows added since.
    dom::NodePtr GetRowOrigin(int index) const;
    CGridRowItem GetRowAsFilled(int index) const;
    // After a commit: the rows now stand for these nodes and read as they do.
    void SetRowOrigin(int index, const dom::NodePtr &node);
    // The nodes whose rows the user deleted since the rows were filled or last committed.
    QList<dom::NodePtr> TakeRemovedOrigins();
    // Ends an open cell edit, keeping what was typed.
    void EndEdit();
    // The pop-up of the grid, or null when the tree's selection takes none.
    std::unique_ptr<QMenu> CreateContextMenu();
    void DeleteFocusRow();

    void onInitialUpdate() override;
    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override;
    bool onCommand(fw::CommandId id) override;
    bool onUpdateCommand(fw::CommandId id, fw::CommandState &state) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RowOrigin
    {
        dom::NodePtr node;
        CGridRowItem filled;
    };

    void SetupGrid();
    void SetTypeCombo(int row);
    void SetAttributeNameCombo(int row);
    void SetNameCellReadOnly(int row, bool readOnly);
    void OnComboSelection(const CCellID &cell);
    void OnEditBegun(const CCellID &cell);
    void OnEditEnded(const CCellID &cell);
    QString TextBeforeEdit(const CCellID &cell) const;
    void OnRightClick(const CCellID &cell, const QPoint &globalPos);
    // The problem of a cell's new text, empty when it may stay.
    QString CellProblem(int row, int column, const QString &text) const;
    void MarkModified();

    CGridCtrl *m_grid;
    QString m_elementName;
    QStringList m_offeredKinds;
    QList<RowOrigin> m_origins;
    QList<dom::NodePtr> m_removedOrigins;
    // The cell whose edit is open and its text then, to go back to when the new text is refused.
    CCellID m_editCell;
    QString m_textBeforeEdit;
    bool m_bSetUp = false;
};
