#pragma once

#include <QDockWidget>

class CLexaraPreferences;
class CProjectFolderTree;
class PaneHost;
class QLineEdit;
class QPushButton;

// The docking pane "Project Files": a strip with a filter field, "Filter" and "..." above the
// project folder tree. The tree starts in the project folder remembered from the last run,
// else in the current directory.
class CProjectFolderBar : public QDockWidget
{
    Q_OBJECT

public:
    CProjectFolderBar(const QString &title, const CLexaraPreferences *preferences, PaneHost *host,
                      QWidget *parent = nullptr);

    CProjectFolderTree *GetFolderTree() const { return m_wndFolderTree; }
    QLineEdit *filterField() const { return m_wndFilter; }

    // Lists the selected folder through the filter field's pattern.
    void OnFilter();
    // The main window's Change Project Folder.
    void OnChooseFolder();

    // The profile value that holds the project folder.
    static QString projectFolderKey();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CProjectFolderTree *m_wndFolderTree;
    QLineEdit *m_wndFilter;
    QPushButton *m_wndFilterButton;
    QPushButton *m_wndBrowseButton;
    PaneHost *m_host;
};
