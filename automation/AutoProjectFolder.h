#pragma once

#include "automation/AutoObject.h"

// The main window's project folder pane and its folder tree.
class AutoProjectFolder : public AutoObject
{
    Q_OBJECT

public:
    AutoProjectFolder(ObjectModel &model, const QString &path, QObject *parent);

    QString get_RootPath();
    void put_RootPath(const QString &newVal);
    void AddFileItem(const QString &URL);
    short get_Visible();
    void put_Visible(short newVal);
};
