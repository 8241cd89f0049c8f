/*
 * Reads the resource tables into one hash at the first lookup and answers later lookups from it.
 * An unknown id gives an empty text, so contains() is the way to tell it from an entry that is
 * empty.
 */
#include "platform/framework/StringTable.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QStringList>

namespace fw {

namespace {

QString unescape(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone backslash at the very end has nothing to escape and is kept. Before a character
        // other than n or t the backslash is dropped, which turns two backslashes into one.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            result.append(c);
            continue;
        }
        const QChar next = text.at(++i);
        if (next == QLatin1Char('n'))
            result.append(QLatin1Char('\n'));
        else if (next == QLatin1Char('t'))
            result.append(QLatin1Char('\t'));
        else
            result.append(next);
    }
    return result;
}

void readTable(const QString &path, QHash<int, QString> &table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The lines below are views into this string, so it must outlive the loop.
    const QString content = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(content).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Skips comments, lines without a tab (-1) and lines with an empty id (0).
        if (tab <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        // A repeated id replaces the earlier text.
        if (ok)
            table.insert(id, unescape(line.mid(tab + 1)));
    }
}

const QHash<int, QString> &table()
{
    static const QHash<int, QString> strings = [] {
        QHash<int, QString> result;
        QDirIterator files(QStringLiteral(":/lexara/strings"), {QStringLiteral("*.tsv")}, QDir::Files);
        while (files.hasNext())
            readTable(files.next(), result);
        return result;
    }();
    return strings;
}

} // namespace

QString StringTable::text(int id)
{
    return table().value(id);
}

bool StringTable::contains(int id)
{
    return table().contains(id);
}

QString StringTable::format(int id, const QStringList &arguments)
{
    QString result = text(id);
    for (const QString &argument : arguments)
        result = result.arg(argument);
    return result;
}

} // namespace fw
