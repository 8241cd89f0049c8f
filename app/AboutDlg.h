#pragma once

#include <QDialog>

class QPushButton;

// About Lexara: the program's title, version and maker, closed with its one button.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    QPushButton *okButton() const { return m_btnOK; }

private:
    QPushButton *m_btnOK;
};
