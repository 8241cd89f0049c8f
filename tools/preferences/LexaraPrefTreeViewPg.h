#pragma once

#include "tools/preferences/LexaraPrefPage.h"

#include <QList>

class QButtonGroup;

// How the tree shows each node kind: as a tree node (0) or as an item of the list (1).
class CLexaraPrefTreeViewPg : public CLexaraPrefPage
{
    Q_OBJECT

public:
    explicit CLexaraPrefTreeViewPg(QWidget *parent = nullptr);

    void SaveTo(CLexaraPreferences &record) const override;

    // The radio pair of a node kind, in the order attribute, CDATA section, comment,
    // processing instruction, text; button 0 is "Tree Node", button 1 "List Item".
    QButtonGroup *nodeKind(int row) const { return m_rows.at(row).first; }

protected:
    void LoadFrom(const CLexaraPreferences &record) override;

private:
    QList<std::pair<QButtonGroup *, bool CLexaraPreferences::*>> m_rows;
};
