/*
 * Moves the text import defaults between the preferences record and the controls. The constructor
 * presets the root and record names, and LoadFrom() replaces a preset only when the record holds a
 * name, while SaveTo() writes each control back as it stands.
 */
#include "tools/preferences/LexaraPrefImportTextPg.h"

#include "preferences/LexaraPreferences.h"
#include "tools/wizard/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CLexaraPrefImportTextPg::CLexaraPrefImportTextPg(QWidget *parent)
    : CLexaraPrefPage(QStringLiteral("Import Text"), parent)
    , m_header(new QCheckBox(QStringLiteral("Header in the first row"), this))
    , m_delimiters(new DelimiterChoice(QStringLiteral("Text delimiter"), this))
    , m_rootName(new QLineEdit(QStringLiteral("RecordSet"), this))
    , m_recordName(new QLineEdit(QStringLiteral("Record"), this))
{
    auto *mapping = new QGroupBox(QStringLiteral("Map fields as"), this);
    m_mapAs = addRadioGroup(this, new QHBoxLayout(mapping), {QStringLiteral("Element"), QStringLiteral("Attribute")});
    m_mapAs->button(0)->setChecked(true);
    auto *names = new QFormLayout;
    names->addRow(QStringLiteral("Root Element"), m_rootName);
    names->addRow(QStringLiteral("Record name"), m_recordName);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(m_delimiters);
    layout->addLayout(names);
    layout->addWidget(mapping);
    layout->addStretch();
}

void CLexaraPrefImportTextPg::LoadFrom(const CLexaraPreferences &record)
{
    m_header->setChecked(record.m_bHeaderInFirstRow);
    // Values other than 1 select the first button, Element, and are saved back as its id.
    m_mapAs->button(record.m_nMapAs == 1 ? 1 : 0)->setChecked(true);
    SetDelimiterChar(record.m_chDelimiter);
    // An empty stored name keeps what the field already shows, "RecordSet" after construction, and
    // the next save stores that. A name the user clears is saved empty, so a newly built page
    // shows the preset again.
    if (!record.m_strRootName.isEmpty())
        m_rootName->setText(record.m_strRootName);
    if (!record.m_strRecordName.isEmpty())
        m_recordName->setText(record.m_strRecordName);
}

void CLexaraPrefImportTextPg::SaveTo(CLexaraPreferences &record) const
{
    record.m_bHeaderInFirstRow = m_header->isChecked();
    record.m_nMapAs = m_mapAs->checkedId();
    record.m_chDelimiter = GetDelimiterChar();
    record.m_strRootName = m_rootName->text();
    record.m_strRecordName = m_recordName->text();
}

QChar CLexaraPrefImportTextPg::GetDelimiterChar() const
{
    const QString delimiter = m_delimiters->GetDelimiter();
    // front() must not be called on an empty string, hence the check; of a longer text only the
    // first character counts.
    return delimiter.isEmpty() ? QChar(0) : delimiter.front();
}

void CLexaraPrefImportTextPg::SetDelimiterChar(QChar delimiter)
{
    m_delimiters->SetDelimiterChar(delimiter);
}
