#pragma once

#include <QFileDialog>
#include <functional>

// The folder picker: a folder list with a "Select" button. The folder the list shows when
// the user presses it (or Enter) is the choice, not a folder merely highlighted in the list;
// it is remembered as the project folder for the next start.
class ABSSelectDirectoryDlg : public QFileDialog
{
    Q_OBJECT

public:
    explicit ABSSelectDirectoryDlg(QWidget *parent = nullptr);

    // Runs the picker modally: Accepted or Rejected.
    int DoModal();
    QString GetSelectedPath() const { return m_strSelectedPath; }

    // Replaces the modal run (tests drive the picker themselves); returns the previous runner.
    using Runner = std::function<int(ABSSelectDirectoryDlg &picker)>;
    static Runner setRunner(Runner runner);

    void accept() override;

private:
    QString m_strSelectedPath;
};
