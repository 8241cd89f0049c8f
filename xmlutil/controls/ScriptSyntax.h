#pragma once

#include <QList>
#include <QString>

// What the keyword-colouring edit control recognises, and the scanner that splits a line
// into its tokens.
struct ScriptSyntax
{
    enum Kind { Comment, String, Number, Keyword, Constant };

    struct Token
    {
        int start = 0;
        int length = 0;
        Kind kind = Comment;
        // The form the list gives a keyword or constant (null for other tokens).
        QString listedForm;
    };

    bool caseSensitive = false;
    QChar commentFirst = QChar(1);
    QChar commentSecond; // null: any character may follow the first
    QString commentWord;
    QString quotes = QStringLiteral("\"");
    QString keywords;
    QString keywordSearch;
    QString constants;
    QString constantSearch;

    // Words are kept blank-separated with a blank before the first and after the last.
    void addKeywords(const QString &words);
    void addConstants(const QString &words);
    QString searchCopyOf(const QString &list) const;

    // The position of the word's leading blank in the search copy, or -1.
    int findWord(const QString &search, const QString &word) const;
    // Tokens of one line in order; what lies between them is plain text.
    QList<Token> tokenize(const QString &line) const;

private:
    int commentAt(const QString &line, int at) const;
    int numberLength(const QString &line, int at) const;
    int stringLength(const QString &line, int at) const;
};
