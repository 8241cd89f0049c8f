#pragma once

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <memory>

struct Hunhandle;

namespace tc {

// Hunspell with one installed dictionary.
class SpellChecker
{
public:
    // Null when the language's dictionary is in none of the folders. The words of the
    // personal list (one a line) count as correct, and the words added go there.
    static std::unique_ptr<SpellChecker> forLanguage(const QString &language,
                                                     const QStringList &folders = defaultFolders(),
                                                     const QString &personalList = QString());
    static QStringList defaultFolders();
    // The user's own list of words for the language, beside the program's other data.
    static QString personalListFor(const QString &language);

    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    bool isCorrect(const QString &word) const;
    QStringList suggestions(const QString &word) const;
    // Takes the word as correct from now on, and keeps it in the personal list; false (the
    // word still taken for now) when the list could not be written.
    bool add(const QString &word);

    // Where the words of a text stand: runs of letters, with apostrophes inside them.
    struct Word
    {
        qsizetype start;
        qsizetype length;
    };
    static QList<Word> wordsOf(const QString &text);

private:
    SpellChecker(Hunhandle *handle, QString personalList);
    QByteArray toDictionary(const QString &word) const;
    QStringList personalWords() const;

    Hunhandle *m_handle;
    QString m_personalList;
    mutable QStringEncoder m_encoder;
    mutable QStringDecoder m_decoder;
};

} // namespace tc
