/*
 * Builds a grid with one pair of radio buttons for each entry of kNodeKinds and ties the pair to
 * the bool in the preferences record that it edits. The constructor fills m_rows from that table,
 * and LoadFrom and SaveTo then walk m_rows without knowing any node kind by name. A new kind
 * therefore needs a table entry, and its position there decides its row number in nodeKind().
 */
#include "tools/preferences/LexaraPrefTreeViewPg.h"

#include "preferences/LexaraPreferences.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct NodeKind
{
    const char *label;
    // A pointer to member, so the table can name a preference before there is a record to read it
    // from.
    bool CLexaraPreferences::*field;
    // False greys out both buttons; loading and saving still include the row, so the stored value
    // goes back unchanged.
    bool enabled;
};

// Processing instructions always show as tree nodes.
const NodeKind kNodeKinds[] = {
    {"Show Attribute as", &CLexaraPreferences::m_bTreeAttributes, true},
    {"Show CDATA Section as", &CLexaraPreferences::m_bTreeCDATA, true},
    {"Show Comment as", &CLexaraPreferences::m_bTreeComments, true},
    {"Show Process Instruction as", &CLexaraPreferences::m_bTreePI, false},
    {"Show Text as", &CLexaraPreferences::m_bTreeText, true},
};

} // namespace

CLexaraPrefTreeViewPg::CLexaraPrefTreeViewPg(QWidget *parent) : CLexaraPrefPage(QStringLiteral("Treeview"), parent)
{
    auto *box = new QGroupBox(QStringLiteral("Display options for XML nodes"), this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Tree Node"), box), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("List Item"), box), 0, 2);
    int row = 1;
    for (const NodeKind &kind : kNodeKinds) {
        grid->addWidget(new QLabel(QString::fromLatin1(kind.label), box), row, 0);
        // All ten radio buttons share one parent, which would make them exclude one another; a
        // group per row limits that to the pair.
        auto *pair = new QButtonGroup(this);
        for (int choice = 0; choice < 2; ++choice) {
            auto *radio = new QRadioButton(box);
            radio->setEnabled(kind.enabled);
            pair->addButton(radio, choice);
            grid->addWidget(radio, row, choice + 1);
        }
        // With one button checked from the start, the exclusive group keeps checkedId() at 0 or 1.
        pair->button(1)->setChecked(true);
        m_rows.append({pair, kind.field});
        ++row;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addStretch();
}

void CLexaraPrefTreeViewPg::LoadFrom(const CLexaraPreferences &record)
{
    for (const auto &[pair, field] : m_rows)
        pair->button(record.*field ? 1 : 0)->setChecked(true);
}

void CLexaraPrefTreeViewPg::SaveTo(CLexaraPreferences &record) const
{
    for (const auto &[pair, field] : m_rows)
        record.*field = pair->checkedId() == 1;
}
