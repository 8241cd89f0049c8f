#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class CLexaraDoc;
class QComboBox;
class QLineEdit;

// Composes an XPath query from phrases chosen in six lists and a value; element and attribute
// names come from the document's DTD. Every change rebuilds the output query. Modal.
class CXPathQueryBuilderDlg : public QDialog
{
    Q_OBJECT

public:
    enum List { Operation, NodeName, Scope, Condition, ConditionName, Relation };

    // The document may be null: then no names are offered.
    CXPathQueryBuilderDlg(QWidget *parent, CLexaraDoc *document);

    QString OutputQuery() const;
    QComboBox *list(List which) const { return m_lists.at(which); }
    QLineEdit *value() const { return m_value; }
    QLineEdit *outputQuery() const { return m_output; }

private:
    void OnScopeChanged();
    void OnConditionChanged();
    void rebuildQuery();
    // The empty entry, "element", then the DTD's element names.
    void fillWithNodeNames(QComboBox *list) const;
    static void refill(QComboBox *list, const QStringList &entries);

    QPointer<CLexaraDoc> m_document;
    QStringList m_elementNames;
    QList<QComboBox *> m_lists;
    QLineEdit *m_value;
    QLineEdit *m_output;
};
