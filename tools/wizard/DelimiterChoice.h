#pragma once

#include <QChar>
#include <QGroupBox>
#include <QString>

class QButtonGroup;
class QLineEdit;

// The delimiter radios of delimited text (Comma, Tab, Semicolon, Space, Other, in this tab
// order) with the edit for another character, which only Other enables.
class DelimiterChoice : public QGroupBox
{
    Q_OBJECT

public:
    enum Delimiter { Comma, Tab, Semicolon, Space, Other };

    DelimiterChoice(const QString &title, QWidget *parent = nullptr);

    // A TAB, blank, comma or semicolon selects its radio; any other character selects Other
    // and becomes its text.
    void SetDelimiterChar(QChar delimiter);
    void chooseDelimiter(Delimiter choice);
    Delimiter delimiterChoice() const;
    // The chosen delimiter; Other gives its whole text.
    QString GetDelimiter() const;

    QButtonGroup *radios() const { return m_radios; }
    QLineEdit *otherDelimiter() const { return m_other; }

private:
    QButtonGroup *m_radios;
    QLineEdit *m_other;
};
