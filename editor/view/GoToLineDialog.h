#pragma once

#include <QDialog>

class QSpinBox;

namespace tc {

// "Go To": asks for a line number, 1 at first.
class GoToLineDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GoToLineDialog(QWidget *parent);

    int line() const;

private:
    QSpinBox *m_line;
};

} // namespace tc
