/*
 * Writes UTF-8 lines to the start-up log; write() does nothing while the file is not open, so
 * callers need no check.
 */
#include "app/StartupLog.h"

#include <QDir>
#include <QFileInfo>

bool StartupLog::open(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
}

void StartupLog::write(const QString &line)
{
    if (!m_file.isOpen())
        return;
    m_file.write(line.toUtf8() + '\n');
    m_file.flush();
}
