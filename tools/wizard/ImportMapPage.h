#pragma once

#include "tools/wizard/FieldMapBuilder.h"
#include "tools/wizard/NGWizard.h"

#include <QStringList>

class QTableWidget;

// The next-to-last page of the import wizards: one grid row per field of the wizard's record
// set, where the user picks each field's XML name, node type, value type and nesting level.
// Next turns the grid into the field map document and orders the record set by the levels.
class CImportCommonMapPage : public CNGWizardPage
{
    Q_OBJECT

public:
    enum Column { FieldNameColumn, XmlNameColumn, NodeTypeColumn, ValueTypeColumn, LevelColumn };

    explicit CImportCommonMapPage(QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnWizardNext() override;

    QTableWidget *grid() const { return m_grid; }
    QStringList levelOptions() const { return m_levelOptions; }
    static QStringList optionsOf(int column, const QStringList &levelOptions);
    // The grid's data rows, top to bottom.
    QList<FieldMapRow> rows() const;
    // What a user's choice in a combo cell does (also driven by tests).
    void chooseNodeType(int row, const QString &nodeType);
    void chooseLevel(int row, const QString &level);
    // The pop-up menu's "&Delete Row": the row of the focus cell, when that is a data row.
    void deleteFocusRow();

private:
    void rebuild();
    void writeRow(int row, const FieldMapRow &values);
    void applyValueTypeRule(int row);
    void onLevelChanged(int row);
    void sortByLevel();
    void onItemChanged(int row, int column);
    void showMenu(const QPoint &position);

    QTableWidget *m_grid;
    QStringList m_levelOptions;
    bool m_updating = false;
};
