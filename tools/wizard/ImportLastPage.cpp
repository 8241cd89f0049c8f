/*
 * Fills in the file names when the page is shown and, on Finish, generates the checked documents
 * from the wizard's record set and field map. The XML data comes first because it is the
 * conversion the user can cancel, and a cancel must come before anything has been opened. The
 * schema and stylesheet follow through one shared loop. Each document is kept in the wizard and
 * passed to its output callback only when its generator reports success.
 */
#include "tools/wizard/ImportLastPage.h"

#include "platform/dom/HResult.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Progress.h"
#include "platform/framework/StatusText.h"
#include "platform/framework/StringTable.h"
#include "platform/framework/WaitCursor.h"
#include "tools/wizard/ImportOutput.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

using Generator = long (*)(dom::DocumentPtr &, const QString &, const QString &, const db::RecordSetPtr &,
                           const dom::DocumentPtr &);

} // namespace

CImportCommonLastPage::CImportCommonLastPage(QWidget *parent)
    : CNGWizardPage(tr("Import Wizard"), parent)
    , m_createXml(new QCheckBox(QStringLiteral("Create  XML"), this))
    , m_createXsl(new QCheckBox(QStringLiteral("Create  XSL (XML StyleSheet)"), this))
    , m_createXsd(new QCheckBox(QStringLiteral("Create  XSD (W3C XML Schema)"), this))
    , m_recordCount(new QLineEdit(QStringLiteral("0"), this))
    , m_xmlName(new QLineEdit(this))
    , m_xsdName(new QLineEdit(this))
    , m_xslName(new QLineEdit(this))
{
    for (QCheckBox *box : {m_createXml, m_createXsl, m_createXsd})
        box->setChecked(true);
    // The count is for information only; OnSetActive fills it from the record set.
    m_recordCount->setEnabled(false);
    auto *group = new QGroupBox(QStringLiteral("Generate (Choose one or more options from the following)"), this);
    auto *form = new QFormLayout(group);
    form->addRow(m_createXml, m_xmlName);
    form->addRow(m_createXsd, m_xsdName);
    form->addRow(m_createXsl, m_xslName);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    auto *count = new QFormLayout;
    count->addRow(QStringLiteral("Number of records that will be converted to XML"), m_recordCount);
    layout->addLayout(count);
    layout->addStretch();
}

void CImportCommonLastPage::OnSetActive()
{
    SetWizardButtons(CNGWizard::BackButton | CNGWizard::FinishButton);
    CNGWizard *wizard = GetWizard();
    if (!wizard)
        return;
    // These four texts are set on each visit, so names the user typed are lost after going Back
    // and returning. The default output name gives "RecordSet.xml", "RecordSet.xsd" and
    // "RecordSet.xsl".
    m_recordCount->setText(QString::number(wizard->m_recordSet ? wizard->m_recordSet->recordCount() : 0));
    m_xmlName->setText(wizard->m_outputName + QStringLiteral(".xml"));
    m_xsdName->setText(wizard->m_outputName + QStringLiteral(".xsd"));
    m_xslName->setText(wizard->m_outputName + QStringLiteral(".xsl"));
}

bool CImportCommonLastPage::OnWizardFinish()
{
    CNGWizard *wizard = GetWizard();
    // Without somewhere to open the documents there is nothing to finish with.
    if (!wizard || !wizard->output().open || !wizard->m_recordSet)
        return false;
    const fw::WaitCursor wait;
    // Set only when generate returns. If it fails with an error that guarded handles, this stays
    // false and the wizard closes; only a cancel keeps the page open.
    bool cancelled = false;
    fw::guarded([&] { cancelled = !generate(*wizard); });
    return !cancelled;
}

// False when the user cancelled the conversion: then nothing is opened and the page stays.
bool CImportCommonLastPage::generate(CNGWizard &wizard)
{
    const QString root = wizard.m_rootName;
    const QString record = wizard.m_recordName;
    const db::RecordSetPtr records = wizard.m_recordSet;
    const ImportOutput &output = wizard.output();
    // QDir::filePath puts a relative name under the project folder and leaves an absolute one as
    // typed.
    const auto pathOf = [&](const QLineEdit *name) { return QDir(output.projectFolder).filePath(name->text()); };
    fw::StatusText::show(fw::str::RetrievingTableData);
    if (m_createXml->isChecked()) {
        // Every generator gets the same record set, so it is rewound before each run; otherwise
        // one would start where the last reader stopped.
        records->moveFirst();
        HVXmlDom::CreateDOMDocument(wizard.m_xmlDocument);
        // Lives to the end of this block, so it covers the XML conversion and not the schema or
        // stylesheet.
        fw::Progress progress(fw::StringTable::text(fw::str::RetrievingTableData));
        // The document names the stylesheet made with it, wherever its name puts it.
        const QString stylesheet = QFileInfo(pathOf(m_xmlName)).dir().relativeFilePath(pathOf(m_xslName));
        // The stylesheet reference is relative to the XML file: "out/data.xml" with "my style.xsl"
        // gives "../my style.xsl". It is then percent-encoded for use as a URL, with "/" exempt so
        // that the path keeps its folders: "../my%20style.xsl".
        const long converted = CXmlDom::CreateXMLFromRecordSet(
            wizard.m_xmlDocument, root, record, records, wizard.m_fieldMap, m_createXsl->isChecked(),
            progress.callback(), QString::fromUtf8(QUrl::toPercentEncoding(stylesheet, "/")));
        // E_ABORT means the user cancelled. Other negative results only skip opening the XML, and
        // the companions below are still tried.
        if (converted == E_ABORT) {
            fw::StatusText::showIdle();
            return false;
        }
        if (converted >= 0)
            output.open(wizard.m_xmlDocument, pathOf(m_xmlName));
    }
    // The document member is a reference, so creating a document through the table fills the
    // wizard's own pointer. The initialisers must follow the member order.
    const struct
    {
        QCheckBox *wanted;
        dom::DocumentPtr &document;
        Generator generate;
        QLineEdit *name;
    } companions[] = {{m_createXsd, wizard.m_xsdDocument, &CXmlDom::CreateXSDFromRecordSet, m_xsdName},
                      {m_createXsl, wizard.m_xslDocument, &CXmlDom::CreateXSLFromRecordSet, m_xslName}};
    for (const auto &companion : companions) {
        if (!companion.wanted->isChecked())
            continue;
        records->moveFirst();
        HVXmlDom::CreateDOMDocument(companion.document);
        // A negative result leaves this document unopened without stopping the loop.
        if (companion.generate(companion.document, root, record, records, wizard.m_fieldMap) >= 0)
            output.open(companion.document, pathOf(companion.name));
    }
    fw::StatusText::showIdle();
    return true;
}
