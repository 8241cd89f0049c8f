/*
 * Runs a typed or built XPath query on the active document and highlights one selected node per
 * click on Find Next. OnFindNext checks the query, select() reuses or renews the node set, and
 * m_position holds the index of the node to show next. Document and tree view are fetched at each
 * click, so nothing depends on what was active when the dialog opened.
 */
#include "tools/find/LexaraXPATHFindDlg.h"

#include "documents/CLexaraDoc.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "tools/dialogs/ModalRun.h"
#include "tools/find/CXPathQueryBuilderDlg.h"
#include "tools/find/FindStrings.h"
#include "tools/find/FindTextCombo.h"
#include "views/tree/CLexaraTreeView.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

LexaraXPATHFindDlg::LexaraXPATHFindDlg(const QStringList &history, ActiveXmlDocument activeDocument, QWidget *parent)
    : QDialog(parent)
    , m_activeDocument(std::move(activeDocument))
    , m_query(createFindTextCombo(history, this))
{
    setWindowTitle(QStringLiteral("Find using XPath Query"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *findNext = buttons->addButton(QStringLiteral("Find Next"), QDialogButtonBox::ActionRole);
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, &LexaraXPATHFindDlg::OnFindNext);
    connect(buttons->addButton(QStringLiteral("Build XAPTH Query..."), QDialogButtonBox::ActionRole),
            &QPushButton::clicked, this, &LexaraXPATHFindDlg::OnBuild);
    connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::reject);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("XPATH Query"), m_query);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

void LexaraXPATHFindDlg::OnBuild()
{
    CLexaraDoc *document = m_activeDocument();
    if (!document)
        return;
    CXPathQueryBuilderDlg builder(this, document);
    if (modal::run(builder) == QDialog::Accepted)
        m_query->setEditText(builder.OutputQuery());
}

// The place survives a renewed selection: after three of five nodes and an edit of the tree, the
// next click shows index 3 of the new set. If the new set has three nodes or fewer, OnFindNext
// wraps to the first.
bool LexaraXPATHFindDlg::select(CLexaraDoc *document, const QString &query)
{
    // A selection made in another document, in a DOM the document has replaced since, or
    // before the tree was edited points to nodes that may be gone: select again, keeping the
    // place while document and query are the same.
    const dom::DocumentPtr dom = document->GetDom();
    // The QPointer turns null when its document is destroyed, so a new document at the same
    // address is not mistaken for the old one.
    const bool sameQuery = m_selection && m_selectionDocument == document && m_selection->expression() == query;
    if (sameQuery && m_selection->isCurrent() && m_selection->context() == dom)
        return true;
    if (!sameQuery)
        m_position = 0;
    // Dropped before the query runs: if that throws, no old node set is left behind, and the next
    // click selects again from the first node.
    m_selection.reset();
    m_selectionDocument = document;
    return fw::guarded([&] { m_selection.emplace(HVXmlDom::selectNodeSetUsingXPATH(dom, query)); });
}

void LexaraXPATHFindDlg::OnFindNext()
{
    const QString query = typedFindText(*m_query);
    if (query.isEmpty())
        return;
    // A query must hold at least one slash: "book" is refused here, "//book" goes on to be run.
    if (!query.contains(u'/')) {
        fw::Prompt::show(findstr::InvalidXPathQuery);
        return;
    }
    CLexaraDoc *document = m_activeDocument();
    // treeViewOf returns null for a null document too, so the test of the tree also protects
    // select(), which dereferences the document.
    CLexaraTreeView *tree = treeViewOf(document);
    if (!tree || !select(document, query))
        return;
    if (m_selection->size() == 0) {
        fw::Prompt::show(findstr::NothingSelected.arg(query), fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Information);
        return;
    }
    // After the last node the search starts again at the first, without a message.
    if (m_position >= m_selection->size())
        m_position = 0;
    // The position moves on before the highlighting, so a node that cannot be shown does not hold
    // up the next click.
    const dom::NodePtr node = m_selection->item(m_position++);
    fw::guarded([&] { tree->HighLightDOMNode(node); });
}
