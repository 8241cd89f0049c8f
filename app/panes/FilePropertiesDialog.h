#pragma once

#include <QDialog>

// A read-only sheet of what the desktop knows about a file or folder: name, kind, location,
// size, times, permissions, owner. Modeless; it deletes itself when closed.
class FilePropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    // Shows the sheet of the path; false (and nothing shown) when the path cannot be read.
    static bool showFor(const QString &path, QWidget *parent);

private:
    FilePropertiesDialog(const QString &path, const QList<QPair<QString, QString>> &rows, QWidget *parent);
};
