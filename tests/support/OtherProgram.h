#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// Another program (a shell) writes the file anew, as an outside editor would.
inline void writeFromOtherProgram(const QString &path, const QByteArray &content)
{
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf %s \"$1\" > \"$2\""),
                                             QStringLiteral("sh"), QString::fromUtf8(content), path});
}
