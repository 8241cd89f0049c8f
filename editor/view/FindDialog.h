#pragma once

#include "editor/view/TextSearch.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tc {

class SyntaxView;

// The kit's modeless Find and Replace dialog over one view. Find offers the direction;
// Replace adds the replacement and Replace All. What was searched for last is remembered by
// the kit for Find Next.
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Find, Replace };

    FindDialog(SyntaxView *view, Mode mode);

    Mode mode() const { return m_mode; }
    FindOptions options() const;

    void findNext();
    void replace();
    void replaceAll();

private:
    void remember();

    QPointer<SyntaxView> m_view;
    Mode m_mode;
    QLineEdit *m_findText;
    QLineEdit *m_replaceText = nullptr;
    QCheckBox *m_wholeWord;
    QCheckBox *m_matchCase;
    QCheckBox *m_regex;
    QRadioButton *m_up = nullptr;
};

// Tells the user that the text was not found.
void reportNotFound(const QString &text);

} // namespace tc
