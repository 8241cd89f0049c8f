/*
 * Builds a dock pane from a filter field, two buttons and the project folder tree, and opens the
 * tree on the stored folder. The buttons hold no logic of their own: one hands the field's text to
 * the tree's filter, the other asks the host to change the folder. The tree must exist before its
 * root can be set, so the constructor makes the widgets first and reads the profile last.
 */
#include "app/panes/CProjectFolderBar.h"

#include "app/panes/CProjectFolderTree.h"
#include "app/panes/PaneHost.h"
#include "platform/framework/ProfileSettings.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The strip above the tree keeps its controls at fixed places; the tree takes the rest.
constexpr int StripHeight = 20;
constexpr int StripWidth = 160;

// Places the tree by hand instead of through a layout. Both methods use the tree pointer
// unchecked, so it must be set before the pane is first measured or resized.
class PaneContents : public QWidget
{
public:
    using QWidget::QWidget;
    QWidget *tree = nullptr;

    // The strip over the tree's rows: the dock gives the pane room for them (the pane's width
    // is the frame's to give).
    QSize sizeHint() const override { return {StripWidth, StripHeight + tree->sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // A pane lower than the strip gives the tree no height: at 15 pixels, 15 - 20 = -5 becomes
        // 0.
        tree->setGeometry(0, StripHeight, width(), std::max(0, height() - StripHeight));
    }
};

} // namespace

CProjectFolderBar::CProjectFolderBar(const QString &title, const CLexaraPreferences *preferences, PaneHost *host,
                                     QWidget *parent)
    : QDockWidget(title, parent)
    , m_host(host)
{
    auto *contents = new PaneContents(this);
    m_wndFolderTree = new CProjectFolderTree(preferences, host, contents);
    contents->tree = m_wndFolderTree;
    m_wndFilter = new QLineEdit(contents);
    m_wndFilter->setObjectName(QStringLiteral("FilterField"));
    m_wndFilter->setGeometry(5, 0, 60, StripHeight);
    m_wndFilterButton = new QPushButton(QStringLiteral("Filter"), contents);
    m_wndFilterButton->setGeometry(70, 0, 60, StripHeight);
    m_wndBrowseButton = new QPushButton(QStringLiteral("..."), contents);
    m_wndBrowseButton->setGeometry(135, 0, 20, StripHeight);
    connect(m_wndFilterButton, &QPushButton::clicked, this, &CProjectFolderBar::OnFilter);
    connect(m_wndBrowseButton, &QPushButton::clicked, this, &CProjectFolderBar::OnChooseFolder);
    setWidget(contents);

    const QString stored = fw::profileSettings()->value(projectFolderKey()).toString();
    m_wndFolderTree->SetRootFolder(stored.isEmpty() ? QDir::currentPath() : stored);
    if (QTreeWidgetItem *root = m_wndFolderTree->GetRootItem())
        root->setExpanded(true);
}

QString CProjectFolderBar::projectFolderKey()
{
    return QStringLiteral("ProjectFolder/ProjectFolder");
}

void CProjectFolderBar::OnFilter()
{
    m_wndFolderTree->ApplyFilter(m_wndFilter->text());
}

void CProjectFolderBar::OnChooseFolder()
{
    // Without a host the button does nothing.
    if (m_host)
        m_host->ChangeProjectFolder();
}

void CProjectFolderBar::keyPressEvent(QKeyEvent *event)
{
    // Keys that the child widgets leave unhandled arrive here. Accepting Return and Enter stops
    // them from travelling on to the main window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDockWidget::keyPressEvent(event);
}
