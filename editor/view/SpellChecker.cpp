/*
 * Wraps one Hunspell handle for callers that use QString. forLanguage opens the first usable
 * dictionary and the constructor adds the personal words to it. Words are encoded as the
 * dictionary expects, and suggestions are decoded the same way back. The personal list is a
 * separate UTF-8 file that add() reads and rewrites whole. wordsOf uses no dictionary and can be
 * called without a checker.
 */
#include "editor/view/SpellChecker.h"

#include <hunspell/hunspell.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tc {

QStringList SpellChecker::defaultFolders()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts")};
}

// Empty when Qt knows no data folder; add() then keeps words in memory only. For en_US the file is
// spelling-en_US.txt.
QString SpellChecker::personalListFor(const QString &language)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/spelling-") + language + QStringLiteral(".txt");
}

std::unique_ptr<SpellChecker> SpellChecker::forLanguage(const QString &language, const QStringList &folders,
                                                        const QString &personalList)
{
    for (const QString &folder : folders) {
        const QString base = folder + QLatin1Char('/') + language;
        const QString affix = base + QLatin1String(".aff");
        const QString dictionary = base + QLatin1String(".dic");
        // A folder that holds just one of the two files is passed over, and the next folder is
        // tried.
        if (QFileInfo(affix).isReadable() && QFileInfo(dictionary).isReadable()) {
            Hunhandle *handle =
                Hunspell_create(QFile::encodeName(affix).constData(), QFile::encodeName(dictionary).constData());
            if (handle)
                return std::unique_ptr<SpellChecker>(new SpellChecker(handle, personalList));
        }
    }
    return nullptr;
}

// Takes over the handle, which the destructor frees.
SpellChecker::SpellChecker(Hunhandle *handle, QString personalList)
    : m_handle(handle)
    , m_personalList(std::move(personalList))
    , m_encoder(Hunspell_get_dic_encoding(handle))
    , m_decoder(Hunspell_get_dic_encoding(handle))
{
    // An encoding name that Qt does not know leaves a converter invalid. Both are replaced
    // together, so the two directions still agree.
    if (!m_encoder.isValid() || !m_decoder.isValid()) {
        m_encoder = QStringEncoder(QStringConverter::Utf8);
        m_decoder = QStringDecoder(QStringConverter::Utf8);
    }
    // Must follow the choice of encoding, since toDictionary uses the encoder.
    for (const QString &word : personalWords())
        Hunspell_add(m_handle, toDictionary(word).constData());
}

QStringList SpellChecker::personalWords() const
{
    QFile file(m_personalList);
    if (m_personalList.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

SpellChecker::~SpellChecker()
{
    Hunspell_destroy(m_handle);
}

QByteArray SpellChecker::toDictionary(const QString &word) const
{
    return m_encoder.encode(word);
}

bool SpellChecker::isCorrect(const QString &word) const
{
    return Hunspell_spell(m_handle, toDictionary(word).constData()) != 0;
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    char **list = nullptr;
    const int count = Hunspell_suggest(m_handle, &list, toDictionary(word).constData());
    QStringList result;
    for (int i = 0; i < count; ++i)
        result.append(m_decoder.decode(QByteArrayView(list[i])));
    // Hunspell allocated the array and its strings, so they go back to it with the count it
    // returned.
    Hunspell_free_list(m_handle, &list, count);
    return result;
}

bool SpellChecker::add(const QString &word)
{
    Hunspell_add(m_handle, toDictionary(word).constData());
    if (m_personalList.isEmpty())
        return true;
    const QStringList words = personalWords() << word;
    QDir().mkpath(QFileInfo(m_personalList).absolutePath());
    // QSaveFile replaces the old list only on commit, so a failed write leaves that list as it
    // was.
    QSaveFile file(m_personalList);
    // The words a and b become "a\nb\n"; personalWords skips the empty part after the last line
    // break.
    const QByteArray bytes = words.join(QLatin1Char('\n')).toUtf8() + '\n';
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QList<SpellChecker::Word> SpellChecker::wordsOf(const QString &text)
{
    QList<Word> words;
    for (qsizetype i = 0; i < text.size();) {
        if (!text[i].isLetter()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        // "don't go" gives {0, 5} and {6, 2}. In "dogs' tails" the apostrophe has no letter after
        // it, so the first word is {0, 4}.
        while (
            i < text.size()
            && (text[i].isLetter() || (text[i] == QLatin1Char('\'') && i + 1 < text.size() && text[i + 1].isLetter())))
            ++i;
        words.append({start, i - start});
    }
    return words;
}

} // namespace tc
