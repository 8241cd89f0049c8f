#pragma once

#include "tools/wizard/NGWizard.h"

class QCheckBox;
class QLineEdit;

// The last page of the import wizards: how many records will be converted, which of the XML
// data, its schema and its stylesheet to generate, and under which names. Finish generates them
// and hands each to the wizard's document opener (new, modified windows; nothing is written).
class CImportCommonLastPage : public CNGWizardPage
{
    Q_OBJECT

public:
    explicit CImportCommonLastPage(QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnWizardFinish() override;

    QCheckBox *createXml() const { return m_createXml; }
    QCheckBox *createXsd() const { return m_createXsd; }
    QCheckBox *createXsl() const { return m_createXsl; }
    QLineEdit *recordCount() const { return m_recordCount; }
    QLineEdit *xmlFileName() const { return m_xmlName; }
    QLineEdit *xsdFileName() const { return m_xsdName; }
    QLineEdit *xslFileName() const { return m_xslName; }

private:
    bool generate(CNGWizard &wizard);

    QCheckBox *m_createXml;
    QCheckBox *m_createXsl;
    QCheckBox *m_createXsd;
    QLineEdit *m_recordCount;
    QLineEdit *m_xmlName;
    QLineEdit *m_xsdName;
    QLineEdit *m_xslName;
};
