#pragma once

#include <QStringList>

class QButtonGroup;
class QLayout;
class QWidget;

// Radio buttons with the labels, numbered from 0 in order, added to the layout.
QButtonGroup *addRadioGroup(QWidget *owner, QLayout *layout, const QStringList &labels);
