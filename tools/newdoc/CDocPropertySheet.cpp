/*
 * Runs the two-page wizard that asks which new document to create. The first page stores the kind,
 * and the second lists that kind's entries and, on Finish, stores the chosen entry with the file
 * and root element for XML. Both pages write into one NewDocChoice that the sheet hands them by
 * reference. List rows are used directly as kind and entry numbers, so the order of the labels is
 * part of the contract.
 */
#include "tools/newdoc/CDocPropertySheet.h"

#include "platform/dtdparser/DTDDocument.h"
#include "platform/dtdparser/DTDParseException.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"
#include "platform/framework/WaitCursor.h"
#include "tools/dialogs/FileEditCtrl.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int StringWizard = 111;
constexpr int StringChooseFileType = 112;
constexpr int StringSelectDocument = 113;
constexpr int StringSelectFileType = 61470;
constexpr int StringSelectDocumentFirst = 61471;
// This text and the next serve twice: as the label of the file field and as the message when the
// chosen file is refused.
constexpr int StringSelectDtd = 61512;
constexpr int StringSelectSchema = 61513;

QString text(int id)
{
    return fw::StringTable::text(id);
}

// One icon per kind, from the desktop's theme where it has one.
QIcon kindIcon(int kind)
{
    // Holds one name per kind, in the order of the kinds. The index is not checked, so kind must
    // lie between 0 and KindCount - 1.
    static const char *const themeNames[NewDocChoice::KindCount] = {"text-xml", "text-x-generic", "text-xml",
                                                                    "text-xml", "text-x-script",  "text-css"};
    return QIcon::fromTheme(QString::fromLatin1(themeNames[kind]),
                            QApplication::style()->standardIcon(QStyle::SP_FileIcon));
}

const QStringList SampleSubjects = {QStringLiteral("WML"),        QStringLiteral("Math"),
                                    QStringLiteral("Chemical"),   QStringLiteral("Healthcare"),
                                    QStringLiteral("Multimedia"), QStringLiteral("Travel")};

// The empty document is always row 0 and the samples follow in subject order, so with the suffix "
// DTD" row 1 reads "WML DTD". With six subjects the list has seven rows.
QStringList withSamples(const QString &empty, const QString &suffix)
{
    QStringList labels{empty};
    for (const QString &subject : SampleSubjects)
        labels.append(subject + suffix);
    return labels;
}

QVBoxLayout *pageLayout(QWidget *page, const QString &heading)
{
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(heading, page));
    return layout;
}

} // namespace

CDocListCtrl::CDocListCtrl(QWidget *parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setIconSize(QSize(32, 32));
    setGridSize(QSize(120, 72));
    setWordWrap(true);
}

// Asks for the selection, not the current row, because Qt can have a current item that is not
// selected. Returns -1 when nothing is selected, which both pages treat as a missing choice.
int CDocListCtrl::selectedRow() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

// A double click on an entry acts like Next, or like Finish on the last page. The list finds its
// wizard through its direct parent, so it must be a child of the page itself; elsewhere, or on
// empty space, only the normal list handling takes place.
void CDocListCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    QListWidgetItem *item = itemAt(event->position().toPoint());
    auto *page = qobject_cast<CNGWizardPage *>(parentWidget());
    CNGWizard *sheet = page ? page->GetWizard() : nullptr;
    if (!item || !sheet)
        return;
    setCurrentItem(item);
    // The index counts from 0: with two pages, index 1 finishes and index 0 moves on.
    if (sheet->currentIndex() + 1 == sheet->pageCount())
        sheet->finish();
    else
        sheet->next();
}

CDocPropertyPage1::CDocPropertyPage1(NewDocChoice &choice)
    : CNGWizardPage(text(StringChooseFileType))
    , m_choice(choice)
    , m_list(new CDocListCtrl(this))
{
    m_list->setObjectName(QStringLiteral("kinds"));
    pageLayout(this, text(StringChooseFileType))->addWidget(m_list, 1);
    const QStringList labels = CDocPropertySheet::kindLabels();
    for (int kind = 0; kind < labels.size(); ++kind)
        m_list->addItem(new QListWidgetItem(kindIcon(kind), labels.at(kind)));
}

// The row is stored as the kind without any mapping, which works because the constructor adds the
// items in the order of kindLabels(). Without a selection the stored kind stays untouched.
bool CDocPropertyPage1::OnKillActive()
{
    const int row = m_list->selectedRow();
    if (row < 0) {
        fw::Prompt::show(StringSelectFileType);
        return false;
    }
    m_choice.kind = row;
    return true;
}

CDocPropertyPage2::CDocPropertyPage2(NewDocChoice &choice)
    : CNGWizardPage(text(StringSelectDocument))
    , m_choice(choice)
    , m_list(new CDocListCtrl(this))
    , m_label(new QLabel(tr("&Select file:"), this))
    , m_file(new CFileEditCtrl(this))
    , m_rootLabel(new QLabel(tr("&Root element:"), this))
    , m_root(new QComboBox(this))
    , m_rootTimer(new QTimer(this))
{
    m_list->setObjectName(QStringLiteral("entries"));
    m_file->setObjectName(QStringLiteral("file"));
    m_file->AddFilter(QStringLiteral("DTD/Schema Files (.dtd,.xsd,.xdr)|*.dtd;*.xsd;*.xdr|"));
    m_label->setBuddy(m_file);
    m_root->setObjectName(QStringLiteral("root"));
    m_rootLabel->setBuddy(m_root);
    QVBoxLayout *layout = pageLayout(this, text(StringSelectDocument));
    layout->addWidget(m_list, 1);
    layout->addWidget(m_label);
    layout->addWidget(m_file);
    layout->addWidget(m_rootLabel);
    layout->addWidget(m_root);
    hideFileField();
    connect(m_list, &QListWidget::itemClicked, this, &CDocPropertyPage2::onItemClicked);
    // The roots are read once typing pauses: a large DTD takes a moment to parse.
    m_rootTimer->setSingleShot(true);
    m_rootTimer->setInterval(400);
    // Starting a running timer restarts it, so a path typed quickly is parsed once, 400 ms after
    // the last key. The overload without arguments is named because start() also exists with an
    // interval.
    connect(m_file->edit(), &QLineEdit::textChanged, m_rootTimer, qOverload<>(&QTimer::start));
    connect(m_rootTimer, &QTimer::timeout, this, &CDocPropertyPage2::refreshRoots);
}

// Offers the possible root elements of the file in the field, or hides the root box if there are
// none. DTD and XSD files are examined; an XDR file, which Finish also accepts, takes neither
// branch and gets no root list.
void CDocPropertyPage2::refreshRoots()
{
    // This is also called directly, so a pending timeout is cancelled to avoid parsing the same
    // file twice.
    m_rootTimer->stop();
    m_root->clear();
    const QString path = m_file->GetFilePath();
    QStringList roots;
    // isHidden() tells whether the field itself was hidden, whereas isVisible() would also be
    // false while the page is not on screen.
    if (!m_file->isHidden() && QFileInfo(path).isFile()) {
        const fw::WaitCursor wait;
        // A file that does not parse offers no roots; Finish's generator names its fault.
        try {
            if (HVUtil::IsDTDFile(path)) {
                if (const std::unique_ptr<dtd::DTDDocument> dtd = CXmlDom::ParseDTDFile(path))
                    roots = CXmlDom::GetDtdRootCandidates(*dtd);
            } else if (HVUtil::IsXSDFile(path)) {
                roots = CXmlDom::GetXsdRootCandidates(path);
            }
        } catch (const HVXException &) {
        } catch (const DTDParseException &) {
        }
    }
    m_root->addItems(roots);
    // The hidden state carries meaning: OnWizardFinish takes a hidden root box as no root chosen.
    m_rootLabel->setHidden(roots.isEmpty());
    m_root->setHidden(roots.isEmpty());
}

// The entries are rebuilt at each activation, as the kind may have changed on the first page. This
// also drops the earlier selection, so an entry has to be chosen again.
void CDocPropertyPage2::OnSetActive()
{
    m_list->clear();
    const QStringList labels = CDocPropertySheet::entryLabels(m_choice.kind);
    const QIcon icon = kindIcon(m_choice.kind);
    for (const QString &label : labels)
        m_list->addItem(new QListWidgetItem(icon, label));
    // The file field belongs to the XML entries that generate from a file.
    hideFileField();
}

void CDocPropertyPage2::onItemClicked()
{
    if (m_choice.kind != NewDocChoice::Xml)
        return;
    switch (m_list->selectedRow()) {
    case NewDocChoice::EmptyXml: hideFileField(); break;
    case NewDocChoice::XmlFromDtd: showFileField(StringSelectDtd); break;
    case NewDocChoice::XmlFromSchema: showFileField(StringSelectSchema); break;
    default: break;
    }
}

// The field may still hold a path from an earlier choice, so its roots are read at once. It must
// be shown before that, because refreshRoots offers nothing while the field is hidden.
void CDocPropertyPage2::showFileField(int labelId)
{
    m_label->setText(text(labelId));
    m_label->show();
    m_file->show();
    refreshRoots();
}

// Only hides the controls; a path already typed stays and reappears with the field.
void CDocPropertyPage2::hideFileField()
{
    m_label->hide();
    m_file->hide();
    m_rootLabel->hide();
    m_root->hide();
}

// Always returns false, so that OnWizardFinish can show the message, move the focus and refuse in
// one statement.
bool CDocPropertyPage2::refuseFile(int messageId)
{
    fw::Prompt::show(messageId);
    m_file->setFocus();
    return false;
}

// Records the choice and returns false while something needed is missing. Kinds other than XML are
// done once the entry is stored. For XML the file must match the row: a DTD for the DTD entry, an
// XSD or XDR file for the schema entry; the empty document needs none.
bool CDocPropertyPage2::OnWizardFinish()
{
    const int row = m_list->selectedRow();
    if (row < 0) {
        fw::Prompt::show(StringSelectDocumentFirst);
        return false;
    }
    m_choice.choose(m_choice.kind, row);
    if (m_choice.kind != NewDocChoice::Xml)
        return true;
    const QString path = m_file->GetFilePath();
    m_choice.filePath = path;
    // If Finish comes within 400 ms of the last key, the root box still belongs to the earlier
    // path, so it is refreshed before it is read.
    if (m_rootTimer->isActive())
        refreshRoots();
    m_choice.rootElement = m_root->isHidden() ? QString() : m_root->currentText();
    if (row == NewDocChoice::XmlFromDtd && (path.isEmpty() || !HVUtil::IsDTDFile(path)))
        return refuseFile(StringSelectDtd);
    if (row == NewDocChoice::XmlFromSchema && (path.isEmpty() || !(HVUtil::IsXSDFile(path) || HVUtil::IsXDRFile(path))))
        return refuseFile(StringSelectSchema);
    return true;
}

CDocPropertySheet::CDocPropertySheet(QWidget *parent)
    : CNGWizard(text(StringWizard), parent, 0)
    , m_page1(new CDocPropertyPage1(m_choice))
    , m_page2(new CDocPropertyPage2(m_choice))
{
    setObjectName(QStringLiteral("NewDocumentSheet"));
    // The order of these calls sets the page indexes: the kind has to be known before the second
    // page fills its list from it.
    AddPage(m_page1);
    AddPage(m_page2);
    resize(460, 360);
}

// The order must follow the kinds in NewDocChoice, since the first page stores the row as the kind
// and kindIcon() uses the same number as an index.
QStringList CDocPropertySheet::kindLabels()
{
    return {text(61488), text(61489), text(61490), text(61511), text(61507), text(61491)};
}

// The XML rows must match the entry constants that onItemClicked and OnWizardFinish compare
// against. A kind not listed here gives an empty list, in which nothing can be selected, so Finish
// is refused.
QStringList CDocPropertySheet::entryLabels(int kind)
{
    switch (kind) {
    case NewDocChoice::Xml: return {text(61492), QStringLiteral("XML from DTD"), QStringLiteral("XML from Schema")};
    case NewDocChoice::Dtd: return withSamples(text(61493), QStringLiteral(" DTD"));
    case NewDocChoice::Xdr: return withSamples(text(61494), QStringLiteral(" Schema"));
    case NewDocChoice::Xsd: return {text(61494)};
    case NewDocChoice::Xslt: return {text(61506)};
    case NewDocChoice::Css: return {text(61495)};
    default: return {};
    }
}
