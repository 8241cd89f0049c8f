#pragma once

#include "preferences/LexaraPreferences.h"

#include <QList>

class QCheckBox;
class QLayout;
class QWidget;

// Check boxes that each edit one flag of the preferences record.
class FlagControls
{
public:
    struct Flag
    {
        const char *label;
        bool CLexaraPreferences::*field;
        bool initial;
        bool enabled = true;
    };

    // Adds a check box per flag to the layout, checked with its initial value.
    void add(QWidget *owner, QLayout *layout, const QList<Flag> &flags);
    void load(const CLexaraPreferences &record) const;
    void save(CLexaraPreferences &record) const;

private:
    QList<std::pair<QCheckBox *, bool CLexaraPreferences::*>> m_boxes;
};
