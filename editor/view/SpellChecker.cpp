#include "editor/view/SpellChecker.h"

#include <hunspell/hunspell.h>

#include <QFileInfo>

namespace tc {

QStringList SpellChecker::defaultFolders()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts")};
}

std::unique_ptr<SpellChecker> SpellChecker::forLanguage(const QString &language, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString base = folder + QLatin1Char('/') + language;
        const QString affix = base + QLatin1String(".aff");
        const QString dictionary = base + QLatin1String(".dic");
        if (QFileInfo(affix).isReadable() && QFileInfo(dictionary).isReadable()) {
            Hunhandle *handle =
                Hunspell_create(QFile::encodeName(affix).constData(), QFile::encodeName(dictionary).constData());
            if (handle)
                return std::unique_ptr<SpellChecker>(new SpellChecker(handle));
        }
    }
    return nullptr;
}

SpellChecker::SpellChecker(Hunhandle *handle)
    : m_handle(handle)
    , m_encoder(Hunspell_get_dic_encoding(handle))
    , m_decoder(Hunspell_get_dic_encoding(handle))
{
    if (!m_encoder.isValid() || !m_decoder.isValid()) {
        m_encoder = QStringEncoder(QStringConverter::Utf8);
        m_decoder = QStringDecoder(QStringConverter::Utf8);
    }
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
    Hunspell_free_list(m_handle, &list, count);
    return result;
}

} // namespace tc
