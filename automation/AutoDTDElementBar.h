#pragma once

#include "automation/AutoObject.h"

// The main window's DTD element pane, shown or hidden.
class AutoDTDElementBar : public AutoObject
{
    Q_OBJECT

public:
    AutoDTDElementBar(ObjectModel &model, const QString &path, QObject *parent);

    short get_Visible();
    void put_Visible(short newVal);
};
