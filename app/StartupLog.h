#pragma once

#include <QFile>
#include <QString>

// The start-up log: one line per start-up step, emptied at every start, each line written
// through at once so a start that dies still shows how far it came.
class StartupLog
{
public:
    // Creates or empties the file (and its folder); false when that is impossible.
    bool open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    QString fileName() const { return m_file.fileName(); }
    void write(const QString &line);

private:
    QFile m_file;
};
