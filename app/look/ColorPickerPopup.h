#pragma once

#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>

class QAbstractButton;
class QPushButton;

// The colour picker's palette: a small window without caption under its button, with the
// 20 shared colours in five rows of four and a button "Other..." for the colour dialog. A
// click outside, Escape or Enter ends it without a choice.
class CColorPickerPopup : public QDialog
{
    Q_OBJECT

public:
    // The colour dialog: the colour chosen, or none when it was cancelled.
    using ColorChooser = std::function<std::optional<QColor>()>;

    explicit CColorPickerPopup(QWidget *owner);

    // Opens under the owner and waits: the chosen entry of the shared palette, or -1.
    int choose();
    QAbstractButton *cell(int index) const;
    QAbstractButton *otherButton() const;

    // Replaces the colour dialog (tests); an empty function restores it.
    static void setColorChooser(ColorChooser chooser);

private:
    void onCell(int index);
    void onOther();

    QWidget *m_owner;
    QList<QAbstractButton *> m_cells;
    QPushButton *m_other;
    int m_selected = -1;
    bool m_wantsOther = false;
};
