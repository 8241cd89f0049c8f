#pragma once

#include "platform/dom/XPath.h"
#include "tools/find/FindTarget.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <optional>

class CLexaraDoc;
class QComboBox;

// Selects nodes of the active XML document with an XPath query and steps through them in its
// tree view, starting again at the first after the last. Modeless; it deletes itself when closed.
class LexaraXPATHFindDlg : public QDialog
{
    Q_OBJECT

public:
    // The history only fills the list.
    LexaraXPATHFindDlg(const QStringList &history, ActiveXmlDocument activeDocument, QWidget *parent = nullptr);

    // The query builder for the active document; OK puts its query into the edit field.
    void OnBuild();
    void OnFindNext();

    QComboBox *query() const { return m_query; }
    // How many nodes the kept selection holds (0 without one).
    qsizetype selectionSize() const { return m_selection ? m_selection->size() : 0; }

private:
    // The selection for the query in the document, kept while both stay the same.
    bool select(CLexaraDoc *document, const QString &query);

    ActiveXmlDocument m_activeDocument;
    QComboBox *m_query;
    // The nodes are read one by one: a query may select millions of them. The document is
    // held apart, as it may close while the dialog stays open.
    std::optional<dom::XPathNodeSet> m_selection;
    QPointer<CLexaraDoc> m_selectionDocument;
    qsizetype m_position = 0;
};
