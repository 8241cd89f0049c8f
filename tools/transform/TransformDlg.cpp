/*
 * Runs an XSL stylesheet over an XML file, writes the result to a chosen path and can open it in a
 * browser. RunTransformDialog sets the three paths first and then calls OnInitDialog, which
 * remembers the XML and stylesheet paths as the values the two check boxes restore. The check
 * boxes lock or free their path fields, and the output path is derived from the XML path when an
 * output kind is chosen. Preview goes through the same OnTransform as the Transform button and
 * starts the browser only if that succeeds.
 */
#include "tools/transform/TransformDlg.h"

#include "documents/CLexaraDoc.h"
#include "platform/framework/DesktopHelper.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Progress.h"
#include "platform/framework/Prompt.h"
#include "tools/dialogs/ModalRun.h"
#include "tools/wizard/RadioGroup.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/transform/CXSLTransformer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Message ids for Prompt::show; the third serves failures that bring no text of their own.
constexpr int StringEnterXslFile = 61484;
constexpr int StringEnterOutputFile = 61485;
constexpr int StringTransformFailed = 61536;

// One group: a labelled path with its Browse button, and the controls below it.
QGroupBox *pathGroup(QWidget *owner, const QString &title, const QString &label, QLineEdit *edit, QPushButton *browse,
                     QWidget *below)
{
    auto *group = new QGroupBox(title, owner);
    auto *layout = new QGridLayout(group);
    layout->addWidget(new QLabel(label, group), 0, 0);
    layout->addWidget(edit, 0, 1);
    layout->addWidget(browse, 0, 2);
    // Placed in the second row under the edit and the button, spanning both columns and leaving
    // the label column empty.
    layout->addWidget(below, 1, 1, 1, 2);
    return group;
}

// With "htm", out becomes out.htm, while out.xml stays as it is. Anything after the last dot
// counts as an extension, so report.v2 is left alone too; an empty path stays empty instead of
// turning into a bare extension.
QString withDefaultExtension(const QString &path, const QString &extension)
{
    return path.isEmpty() || !QFileInfo(path).suffix().isEmpty() ? path : path + QLatin1Char('.') + extension;
}

// Codes of the start failures' texts.
constexpr int StartFileNotFound = 2;
constexpr int StartNoAssociation = 31;

// ReportWinExecError delivers its text by throwing, so the exception is caught here just to obtain
// the message as a string. The result is empty if nothing is thrown.
QString startFailureText(int code)
{
    try {
        HVUtil::ReportWinExecError(code);
    } catch (const HVXException &e) {
        return e.getMessage();
    }
    return {};
}

// The desktop's opener hands the file on to the browser it finds and ends with a failure when
// it finds none, after it has started: it is watched, and that failure is told then. Any other
// browser is started on its own. A browser that does not start raises HVXException.
void openInBrowser(const QString &browser, const QString &file)
{
    // Only the file name is compared, so the opener is recognised in whatever folder it is
    // installed.
    if (QFileInfo(browser).fileName() != u"xdg-open") {
        HVUtil::LaunchExe(browser, {file});
        return;
    }
    // The text for a missing browser is made up front, because that failure shows only after
    // start() has returned. A false result means the opener itself did not start, and is raised as
    // an exception for OnPreview to show.
    if (!fw::DesktopHelper::start(browser, {file}, startFailureText(StartNoAssociation)))
        HVUtil::ReportWinExecError(StartFileNotFound);
}

} // namespace

// The document may be null, in which case OnTransform hands the transformer an empty document
// pointer. The dialog keeps the pointer without owning it.
CTransformDlg::CTransformDlg(CLexaraDoc *document, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_xmlFile(new QLineEdit(this))
    , m_xslFile(new QLineEdit(this))
    , m_outputFile(new QLineEdit(this))
    , m_browseXml(new QPushButton(QStringLiteral("&Browse..."), this))
    , m_browseXsl(new QPushButton(QStringLiteral("&Browse..."), this))
    , m_useCurrentXml(new QCheckBox(QStringLiteral("Use &Current XML file"), this))
    , m_useDefaultXsl(new QCheckBox(QStringLiteral("Use &Default Stylesheet"), this))
    , m_transform(new QPushButton(QStringLiteral("&Transform"), this))
    , m_preview(new QPushButton(QStringLiteral("&Preview"), this))
{
    setWindowTitle(QStringLiteral("Transform to XML/HTML & Preview"));
    // setChecked() does not emit clicked, so these two lines neither lock fields nor fill paths;
    // OnInitDialog applies their effect once the paths are known.
    m_useCurrentXml->setChecked(true);
    m_useDefaultXsl->setChecked(true);

    auto *browseOutput = new QPushButton(QStringLiteral("B&rowse..."), this);
    auto *kinds = new QWidget(this);
    m_outputKind = addRadioGroup(this, new QHBoxLayout(kinds), {QStringLiteral("as &XML"), QStringLiteral("as &HTML")});
    m_outputKind->button(OutputHtml)->setChecked(true);
    auto *browsers = new QGroupBox(QStringLiteral("Preview"), this);
    m_browser = addRadioGroup(this, new QHBoxLayout(browsers),
                              {QStringLiteral("&Other browser"), QStringLiteral("&Default browser")});
    m_browser->button(DefaultBrowser)->setChecked(true);

    auto *fields = new QVBoxLayout;
    fields->addWidget(pathGroup(this, QStringLiteral("Source File"), QStringLiteral("XML file:"), m_xmlFile,
                                m_browseXml, m_useCurrentXml));
    fields->addWidget(pathGroup(this, QStringLiteral("Transform Stylesheet"), QStringLiteral("XSL file :"), m_xslFile,
                                m_browseXsl, m_useDefaultXsl));
    fields->addWidget(pathGroup(this, QStringLiteral("Output File"), QStringLiteral("Filepath :"), m_outputFile,
                                browseOutput, kinds));
    fields->addWidget(browsers);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    m_transform->setDefault(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_transform);
    buttons->addWidget(close);
    buttons->addWidget(m_preview);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(m_transform, &QPushButton::clicked, this, &CTransformDlg::OnTransform);
    connect(m_preview, &QPushButton::clicked, this, &CTransformDlg::OnPreview);
    connect(close, &QPushButton::clicked, this, &CTransformDlg::reject);
    connect(m_browseXml, &QPushButton::clicked, this, &CTransformDlg::OnBrowseXml);
    connect(m_browseXsl, &QPushButton::clicked, this, &CTransformDlg::OnBrowseXsl);
    connect(browseOutput, &QPushButton::clicked, this, &CTransformDlg::OnBrowseOutput);
    // These connections use clicked, which answers the user and not setChecked(). Code that
    // changes a box or radio button itself has to call the matching handler, as
    // OnUseDefaultStylesheet does.
    connect(m_useCurrentXml, &QCheckBox::clicked, this, &CTransformDlg::OnUseCurrentXml);
    connect(m_useDefaultXsl, &QCheckBox::clicked, this, &CTransformDlg::OnUseDefaultStylesheet);
    connect(m_outputKind->button(OutputXml), &QAbstractButton::clicked, this, &CTransformDlg::OnOutputAsXml);
    connect(m_outputKind->button(OutputHtml), &QAbstractButton::clicked, this, &CTransformDlg::OnOutputAsHtml);
}

void CTransformDlg::SetXSLFile(const QString &path)
{
    m_xslFile->setText(path);
}

void CTransformDlg::SetOutputFile(const QString &path)
{
    m_outputFile->setText(path);
}

void CTransformDlg::SetXMLFile(const QString &path)
{
    m_xmlFile->setText(path);
}

QString CTransformDlg::GetXSLFile() const
{
    return m_xslFile->text();
}

QString CTransformDlg::GetOutputFile() const
{
    return m_outputFile->text();
}

QString CTransformDlg::GetXMLFile() const
{
    return m_xmlFile->text();
}

QAbstractButton *CTransformDlg::outputKindButton(OutputKind kind) const
{
    return m_outputKind->button(kind);
}

QAbstractButton *CTransformDlg::browserButton(Browser browser) const
{
    return m_browser->button(browser);
}

// Call this once, after the paths are set: it takes the current texts as the document's file and
// the default stylesheet. The XML box is applied first because the stylesheet box, checked at the
// start, derives the output path from the XML path.
void CTransformDlg::OnInitDialog()
{
    m_documentXml = GetXMLFile();
    m_defaultXsl = GetXSLFile();
    OnUseCurrentXml();
    OnUseDefaultStylesheet();
}

// Clearing the box leaves the document's path in the field as a starting point and only frees the
// field and its button.
void CTransformDlg::OnUseCurrentXml()
{
    const bool current = m_useCurrentXml->isChecked();
    // The box stands for the document's own file, whatever was browsed meanwhile.
    if (current)
        SetXMLFile(m_documentXml);
    m_xmlFile->setEnabled(!current);
    m_browseXml->setEnabled(!current);
}

// The default stylesheet goes with HTML output, so the XML choice is locked while the box is
// checked. Clearing it frees the controls but keeps the current stylesheet path and output kind.
void CTransformDlg::OnUseDefaultStylesheet()
{
    const bool useDefault = m_useDefaultXsl->isChecked();
    m_xslFile->setEnabled(!useDefault);
    m_browseXsl->setEnabled(!useDefault);
    m_outputKind->button(OutputXml)->setEnabled(!useDefault);
    if (useDefault) {
        SetXSLFile(m_defaultXsl);
        m_outputKind->button(OutputHtml)->setChecked(true);
        // Checking the radio button from code emits no clicked signal, so the output path has to
        // be updated by hand.
        OnOutputAsHtml();
    }
}

void CTransformDlg::OnOutputAsHtml()
{
    SetOutputFile(HVUtil::ChangeFileExtension(GetXMLFile(), QStringLiteral("html"), QString()));
}

void CTransformDlg::OnOutputAsXml()
{
    // The extra "_out" keeps the result apart from its source: with the extension alone, a.xml
    // would get its own name back as the output.
    SetOutputFile(HVUtil::ChangeFileExtension(GetXMLFile(), QStringLiteral("xml"), QStringLiteral("_out")));
}

void CTransformDlg::OnBrowseXml()
{
    const QString path =
        fw::FileDialogs::openFile(QString(), GetXMLFile(), QStringLiteral("XML Source Files (*.xml)|*.xml||"));
    // Cancelling gives an empty path and leaves the field as it was; the same holds for the other
    // two browse handlers.
    if (!path.isEmpty())
        SetXMLFile(withDefaultExtension(path, QStringLiteral("xml")));
}

void CTransformDlg::OnBrowseXsl()
{
    const QString path = fw::FileDialogs::openFile(
        QString(), GetXSLFile(), QStringLiteral("XML Stylesheet Files (*.xsl,*.xslt)|*.xsl;*.xslt||"));
    if (!path.isEmpty())
        SetXSLFile(withDefaultExtension(path, QStringLiteral("xsl")));
}

void CTransformDlg::OnBrowseOutput()
{
    // The output need not exist yet, so this one asks for a file to write.
    const QString path = fw::FileDialogs::saveFile(
        QString(), GetOutputFile(), QStringLiteral("HTML Files (*.htm,*.xml,*.html)|*.htm;*.xml;*.html||"));
    // A name typed without an extension, such as report, becomes report.htm even while the XML
    // kind is selected; report.xml is kept.
    if (!path.isEmpty())
        SetOutputFile(withDefaultExtension(path, QStringLiteral("htm")));
}

// Returns true only when the transformation ended without an exception. The button's connection
// ignores the result, while OnPreview depends on it. A missing stylesheet or output path is told
// before any work starts.
bool CTransformDlg::OnTransform()
{
    if (GetXSLFile().isEmpty()) {
        fw::Prompt::show(StringEnterXslFile);
        return false;
    }
    if (GetOutputFile().isEmpty()) {
        fw::Prompt::show(StringEnterOutputFile);
        return false;
    }
    try {
        CXSLTransformer transformer(m_document ? m_document->GetDom() : dom::DocumentPtr());
        fw::Progress progress(QStringLiteral("Transforming..."));
        // The transformer asks this callback whether to go on, which lets the progress display
        // stop a run. It refers to the local progress object, so it must not be called after this
        // block ends.
        transformer.SetGoOn([&progress] { return progress.report(0, 0); });
        transformer.Transform(GetXSLFile(), GetOutputFile(), GetXMLFile());
        return true;
    } catch (const HVXException &e) {
        // This exception carries its own message; anything else thrown gets the general failure
        // text below.
        fw::Prompt::show(e.getMessage());
    } catch (...) {
        fw::Prompt::show(StringTransformFailed);
    }
    return false;
}

void CTransformDlg::OnPreview()
{
    // Transforming anew each time makes the browser show the result of the current fields; a
    // failure has already been reported by OnTransform.
    if (!OnTransform())
        return;
    const QString browser = m_browser->checkedId() == OtherBrowser ? HVUtil::GetNetscapePath() : HVUtil::GetIEPath();
    // The output is written all the same; the user hears why it does not show.
    try {
        // A relative output path is made absolute here, so its meaning does not depend on the
        // browser's own working directory.
        openInBrowser(browser, QFileInfo(GetOutputFile()).absoluteFilePath());
    } catch (const HVXException &e) {
        fw::Prompt::show(e.getMessage(), fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
    }
}

// The setters must come before OnInitDialog, which records their values, and both before the modal
// run. The document is used by pointer until the dialog closes.
void RunTransformDialog(CLexaraDoc &document, const QString &xslFile, const QString &outputFile, const QString &xmlFile,
                        QWidget *parent)
{
    CTransformDlg dialog(&document, parent);
    dialog.SetXSLFile(xslFile);
    dialog.SetOutputFile(outputFile);
    dialog.SetXMLFile(xmlFile);
    dialog.OnInitDialog();
    modal::run(dialog);
}
