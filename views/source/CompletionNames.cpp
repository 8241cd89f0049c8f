/*
 * Picks the keyword group that belongs to a typed prefix and lists its names behind that prefix,
 * giving back the group's number or -1.
 */
#include "views/source/CompletionNames.h"

#include "editor/syntax/SyntaxOptions.h"

int completionNames(tc::SyntaxOptions *syntax, const dom::DocumentPtr &mainDom, const QString &word,
                    QStringList &entries)
{
    if (!syntax)
        return -1;
    int group = 0;
    // The word must equal the prefix exactly: "xsl:t" gets nothing. Group 1 also wins when the
    // root's own prefix is xsl.
    if (word == u"xsl:") {
        group = 1;
    } else if (mainDom) {
        const dom::ElementPtr root = mainDom->documentElement();
        if (root && !root->prefix().isEmpty() && word == root->prefix() + QLatin1Char(':'))
            group = 3;
    }
    if (group == 0)
        return -1;
    // Each name is offered with the prefix typed, which the chosen entry replaces.
    entries.clear();
    const QByteArray names = syntax->keywords().groups.value(group);
    // "xs:" typed and a keyword "element" give "xs:element".
    for (const QByteArray &name : names.simplified().split(' '))
        if (!name.isEmpty())
            entries.append(word + QString::fromUtf8(name));
    return group;
}
