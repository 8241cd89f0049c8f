#pragma once

#include "tools/find/FindTarget.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;

// Finds a text in the names, values, texts and comments of the active XML document and steps
// through the matches in its tree view. Modeless; it deletes itself when closed.
class CFindInXMLDlg : public QDialog
{
    Q_OBJECT

public:
    // The history fills the list and is replaced by the list when the dialog closes.
    CFindInXMLDlg(QStringList &history, ActiveXmlDocument activeDocument, QWidget *parent = nullptr);

    void OnSelectAll();
    void OnClearAll();
    void OnFindNext();
    // Cancel and the window's close: the next search starts afresh, the texts are kept.
    void reject() override;

    QComboBox *findText() const { return m_text; }
    // Element, Attribute Name, Attribute Value, Text, Comment.
    QList<QCheckBox *> kindBoxes() const { return m_kinds; }

private:
    void setAllKinds(bool on);
    void rememberText(const QString &text);
    bool kind(int index) const;

    QStringList &m_history;
    ActiveXmlDocument m_activeDocument;
    QComboBox *m_text;
    QList<QCheckBox *> m_kinds;
};
