/*
 * Reads a keyword-list file in two steps: the name and filter at registration, the groups and
 * colours at the first call to keywords().
 */
#include "editor/syntax/SyntaxOptions.h"

namespace tc {

void SyntaxOptions::Initialize(int type, const QString &keywordFile, int index)
{
    m_type = type;
    m_index = index;
    m_keywordFile = keywordFile;
    m_keywordsLoaded = false;
    m_list = {};
    if (keywordFile.isEmpty()) {
        m_list.name = QStringLiteral("Plain Text");
        m_list.filter = QStringLiteral("*.txt");
        return;
    }
    if (const auto list = KeywordList::load(keywordFile)) {
        m_list.name = list->name;
        m_list.filter = list->filter;
    }
}

const KeywordList &SyntaxOptions::keywords()
{
    if (!m_keywordsLoaded && !m_keywordFile.isEmpty()) {
        if (auto list = KeywordList::load(m_keywordFile)) {
            m_list.groups = std::move(list->groups);
            m_list.colours = std::move(list->colours);
        }
    }
    // Set even when the load failed, so a bad file is not read again on later calls.
    m_keywordsLoaded = true;
    return m_list;
}

} // namespace tc
