/*
 * Reads a keyword-list file into a KeywordList, all or nothing. load() tidies each line and hands
 * it to a Reader, which remembers the current section and keyword group, because the meaning of a
 * line depends on the section line above it. The first line that is refused ends the load without
 * a result.
 */
#include "editor/syntax/KeywordList.h"

#include <QFile>
#include <QRegularExpression>

namespace tc {

namespace {

enum class Section { Header, Keywords, Colours };

struct Reader
{
    KeywordList list;
    // Name and filter must come before the first section line, as no section line leads back to
    // Header.
    Section section = Section::Header;
    int group = 0;

    bool readSectionLine(const QString &line)
    {
        static const QRegularExpression keywords(QStringLiteral(R"(^\[keywords\s+(\d+)\]$)"));
        if (line == QLatin1String("[colours]")) {
            section = Section::Colours;
            return true;
        }
        const auto match = keywords.match(line);
        if (!match.hasMatch())
            return false;
        section = Section::Keywords;
        group = match.captured(1).toInt();
        return true;
    }

    bool readLine(const QString &line)
    {
        if (line.startsWith(QLatin1Char('[')))
            return readSectionLine(line);
        if (section == Section::Keywords) {
            // A group may be spread over lines or repeated sections: "int char" and then "void"
            // give "int char void". A section without words makes no entry.
            QByteArray &words = list.groups[group];
            for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                words += (words.isEmpty() ? "" : " ") + word.toUtf8();
            return true;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Refuses a line without '=' and one with nothing before it. Only the first '=' splits, so
        // a value may contain others.
        if (equals <= 0)
            return false;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        return section == Section::Header ? readHeaderValue(key, value) : readColour(key, value);
    }

    bool readHeaderValue(const QString &key, const QString &value)
    {
        if (key == QLatin1String("name"))
            list.name = value;
        else if (key == QLatin1String("filter"))
            list.filter = value;
        else
            return false;
        return true;
    }

    bool readColour(const QString &key, const QString &value)
    {
        bool isNumber = false;
        const int style = key.toInt(&isNumber);
        const QColor colour = QColor::fromString(value);
        if (!isNumber || !colour.isValid())
            return false;
        list.colours.insert(style, colour);
        return true;
    }
};

} // namespace

std::optional<KeywordList> KeywordList::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    Reader reader;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        // Runs of white space become one blank, which the section pattern and the splitting into
        // words rely on.
        const QString line = raw.simplified();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (!reader.readLine(line))
            return std::nullopt;
    }
    return reader.list;
}

} // namespace tc
