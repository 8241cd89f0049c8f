#pragma once

#include "editor/syntax/KeywordList.h"

#include <QString>

namespace tc {

// One registered syntax: its type value, keyword-list file and syntax index (which picks
// the lexer). The name and extension filter are read at registration; keywords and colours
// when a view first selects the syntax.
class SyntaxOptions
{
public:
    // Without a keyword-list file: the plain-text entry.
    void Initialize(int type, const QString &keywordFile, int index);

    int type() const { return m_type; }
    int index() const { return m_index; }
    QString keywordFile() const { return m_keywordFile; }
    QString name() const { return m_list.name; }
    QString filter() const { return m_list.filter; }

    bool keywordsLoaded() const { return m_keywordsLoaded; }
    // Loads keywords and colours once; a list that fails to load stays empty.
    const KeywordList &keywords();

private:
    int m_type = 0;
    int m_index = 0;
    QString m_keywordFile;
    KeywordList m_list;
    bool m_keywordsLoaded = false;
};

} // namespace tc
