#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// The drop-down of the find dialogs: the texts searched before, sorted without regard to case,
// with an edit field for a new one.
QComboBox *createFindTextCombo(const QStringList &history, QWidget *parent);
// The edit field's text without its leading white space.
QString typedFindText(const QComboBox &combo);
