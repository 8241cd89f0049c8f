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
    // Null when the language's dictionary is in none of the folders.
    static std::unique_ptr<SpellChecker> forLanguage(const QString &language,
                                                     const QStringList &folders = defaultFolders());
    static QStringList defaultFolders();

    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    bool isCorrect(const QString &word) const;
    QStringList suggestions(const QString &word) const;

private:
    explicit SpellChecker(Hunhandle *handle);
    QByteArray toDictionary(const QString &word) const;

    Hunhandle *m_handle;
    mutable QStringEncoder m_encoder;
    mutable QStringDecoder m_decoder;
};

} // namespace tc
