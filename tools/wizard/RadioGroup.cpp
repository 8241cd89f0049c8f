/*
 * Builds a radio group from a list of labels; each button's id is its index, so the group's
 * checkedId() indexes the labels.
 */
#include "tools/wizard/RadioGroup.h"

#include <QButtonGroup>
#include <QLayout>
#include <QRadioButton>

QButtonGroup *addRadioGroup(QWidget *owner, QLayout *layout, const QStringList &labels)
{
    auto *group = new QButtonGroup(owner);
    for (int id = 0; id < labels.size(); ++id) {
        auto *radio = new QRadioButton(labels.at(id), owner);
        group->addButton(radio, id);
        layout->addWidget(radio);
    }
    return group;
}
