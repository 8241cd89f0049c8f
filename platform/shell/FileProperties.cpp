/*
 * Collects the label and value rows of a properties sheet from one QFileInfo, with helpers that
 * turn permission bits into letters, and sizes and times into text of the user's locale. Labels
 * are translated at each call, so they follow the language in force at that moment.
 */
#include "platform/shell/FileProperties.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

namespace shell {

namespace {

// "rwxr-x---" from the owner, group and other permission bits.
QString permissionText(QFile::Permissions permissions)
{
    // The order of the pairs is the order of the letters: mode 0640 gives "rw-r-----".
    const QList<QPair<QFile::Permission, QChar>> bits = {
        {QFile::ReadOwner, u'r'}, {QFile::WriteOwner, u'w'}, {QFile::ExeOwner, u'x'},
        {QFile::ReadGroup, u'r'}, {QFile::WriteGroup, u'w'}, {QFile::ExeGroup, u'x'},
        {QFile::ReadOther, u'r'}, {QFile::WriteOther, u'w'}, {QFile::ExeOther, u'x'},
    };
    QString text;
    for (const auto &[bit, letter] : bits)
        text.append(permissions.testFlag(bit) ? letter : u'-');
    return text;
}

QString sizeText(const QFileInfo &info)
{
    if (info.isDir()) {
        // Counts direct entries only, hidden and system ones included; "." and ".." are left out,
        // so an empty folder shows 0.
        const qsizetype entries = QDir(info.filePath())
                                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                                      .size();
        return QObject::tr("%n item(s)", nullptr, int(entries));
    }
    const QLocale locale;
    return QObject::tr("%1 (%2 bytes)").arg(locale.formattedDataSize(info.size()), locale.toString(info.size()));
}

QString timeText(const QDateTime &time)
{
    // A time the file system does not supply is invalid; its row stays, with an empty value.
    return time.isValid() ? QLocale().toString(time, QLocale::LongFormat) : QString();
}

} // namespace

QList<QPair<QString, QString>> fileProperties(const QString &path)
{
    const QFileInfo info(path);
    // A link whose target is gone still gets its rows.
    if (!info.exists() && !info.isSymLink())
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    QList<QPair<QString, QString>> rows = {
        {QObject::tr("Name"), info.fileName().isEmpty() ? info.filePath() : info.fileName()},
        {QObject::tr("Kind"), type.comment()},
        {QObject::tr("Location"), QDir::toNativeSeparators(info.absolutePath())},
        {QObject::tr("Size"), sizeText(info)},
        {QObject::tr("Modified"), timeText(info.lastModified())},
        {QObject::tr("Accessed"), timeText(info.lastRead())},
        {QObject::tr("Permissions"), permissionText(info.permissions())},
        {QObject::tr("Owner"), info.owner()},
        {QObject::tr("Group"), info.group()},
    };
    if (info.isSymLink())
        rows.append({QObject::tr("Link to"), info.symLinkTarget()});
    return rows;
}

} // namespace shell
