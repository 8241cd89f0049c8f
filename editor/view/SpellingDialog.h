#pragma once

#include "editor/view/SpellChecker.h"

#include <QDialog>
#include <QHash>
#include <QSet>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tc {

class SyntaxView;

// "Spelling": walks through the misspelt words of a view's prose (the text outside markup),
// from the caret to the end and then from the start up to the caret, each selected in the
// view, and offers the dictionary's suggestions. Change and Change All edit the text as the
// user would (undoable); Ignore All and Change All hold for the rest of the walk; Add puts the
// word into the dictionary.
class SpellingDialog : public QDialog
{
    Q_OBJECT
public:
    SpellingDialog(SyntaxView &view, SpellChecker &checker);

    // Shows the next misspelt word; false when the walk is done.
    bool findNext();
    QString word() const { return m_word; }
    QStringList suggestions() const;
    QString replacement() const;
    void setReplacement(const QString &text);

    // Each goes on to the next word; when there is none the dialog says the check is
    // complete and closes.
    void ignore();
    void ignoreAll();
    void change();
    void changeAll();
    void addWord();

private:
    struct Found
    {
        int line;
        qsizetype start;
        QString word;
    };
    std::optional<Found> nextCandidate();
    const QList<SpellChecker::Word> &wordsOfLine(int line);
    bool isProse(int line, qsizetype index) const;
    void replaceCurrent(const QString &replacement);
    void goOn();
    QPushButton *addButton(const QString &text, const char *name, void (SpellingDialog::*action)());

    SyntaxView &m_view;
    SpellChecker &m_checker;
    // The walk: where it goes on, where it began, and whether it went round to the start.
    int m_line = 0;
    qsizetype m_index = 0;
    int m_startLine = 0;
    qsizetype m_startIndex = 0;
    bool m_wrapped = false;
    QSet<QString> m_ignored;
    QHash<QString, QString> m_changeAll;
    QString m_word;
    Found m_current{};
    // The words of the line looked at last.
    int m_cachedLine = -1;
    QString m_cachedText;
    QList<SpellChecker::Word> m_cachedWords;

    QLineEdit *m_wordField;
    QLineEdit *m_changeTo;
    QListWidget *m_suggestions;
};

// The spelling command of a text view: marks the misspelt words and walks through them in
// the dialog; says so when no dictionary is installed or nothing is misspelt.
void checkSpellingAsked(SyntaxView &view);

} // namespace tc
