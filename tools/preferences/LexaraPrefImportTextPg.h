#pragma once

#include "tools/preferences/LexaraPrefPage.h"
#include "tools/wizard/DelimiterChoice.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

// The text import wizard's defaults: header row, delimiter, root and record names, and whether
// fields become elements or attributes.
class CLexaraPrefImportTextPg : public CLexaraPrefPage
{
    Q_OBJECT

public:
    explicit CLexaraPrefImportTextPg(QWidget *parent = nullptr);

    void SaveTo(CLexaraPreferences &record) const override;

    // The chosen delimiter as one character; Other with an empty text gives the zero character.
    QChar GetDelimiterChar() const;
    void SetDelimiterChar(QChar delimiter);

    DelimiterChoice *delimiters() const { return m_delimiters; }
    QCheckBox *headerInFirstRow() const { return m_header; }
    QLineEdit *rootName() const { return m_rootName; }
    QLineEdit *recordName() const { return m_recordName; }
    QButtonGroup *mapAs() const { return m_mapAs; }

protected:
    void LoadFrom(const CLexaraPreferences &record) override;

private:
    QCheckBox *m_header;
    DelimiterChoice *m_delimiters;
    QLineEdit *m_rootName;
    QLineEdit *m_recordName;
    QButtonGroup *m_mapAs;
};
