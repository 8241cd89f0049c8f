/*
 * Ties check boxes to bool members of the preferences record through member pointers. add()
 * remembers each box with its member and may be called for several layouts; load() and save() walk
 * those pairs to copy the values.
 */
#include "tools/preferences/FlagControls.h"

#include <QCheckBox>
#include <QLayout>

void FlagControls::add(QWidget *owner, QLayout *layout, const QList<Flag> &flags)
{
    for (const Flag &flag : flags) {
        auto *box = new QCheckBox(QString::fromLatin1(flag.label), owner);
        box->setChecked(flag.initial);
        box->setEnabled(flag.enabled);
        layout->addWidget(box);
        m_boxes.append({box, flag.field});
    }
}

void FlagControls::load(const CLexaraPreferences &record) const
{
    for (const auto &[box, field] : m_boxes)
        box->setChecked(record.*field);
}

void FlagControls::save(CLexaraPreferences &record) const
{
    for (const auto &[box, field] : m_boxes)
        record.*field = box->isChecked();
}
