/*
 * Keeps the list of syntaxes the editor offers and the state its views share, in one object made
 * on first use. initialize() clears what an earlier run left, then fills the list from the
 * keyword-list files in the data folder; syntaxForFile() later searches it in registration order.
 * Views enter and leave through addView() and removeView(), and updateAllViews() goes through
 * those entered at that time. The spell checker is looked up on first request, and the result is
 * kept until shutdown().
 */
#include "editor/kit/EditorKit.h"

#include "editor/kit/DataFolder.h"
#include "editor/view/SpellChecker.h"
#include "editor/view/SyntaxView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>

#include "platform/framework/Prompt.h"

namespace tc {

namespace {

struct SyntaxRegistration
{
    // Base name of the keyword-list file: "cpp" is read from cpp.csf in the data folder.
    const char *name;
    int type;
    int index;
    const char *missingMessage;
};

const char kMissingKeywordList[] = "The keyword list file specified does not exist.";

// The order counts: syntaxForFile() takes the first entry whose filter matches.
const SyntaxRegistration kSyntaxes[] = {
    {"cpp", 1, 1, kMissingKeywordList},
    {"pascal", 2, 2, kMissingKeywordList},
    {"basic", 3, 3, kMissingKeywordList},
    {"fortran", 4, 4, kMissingKeywordList},
    {"html", 5, 5, kMissingKeywordList},
    {"latex", 6, 6, kMissingKeywordList},
    {"xml", 1, 8, "The keyword list file(xml) specified does not exist."},
    {"dtd", 1, 9, "The keyword list file(dtd) specified does not exist."},
    {"css", 1, 9, "The keyword list file(css) specified does not exist."},
};

// The extension with its dot, lower-cased; empty when the name has none.
QString extensionOf(const QString &fileName)
{
    // The folders are dropped first, so the dot in "/a.b/makefile" is not taken for an extension.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

} // namespace

EditorKit &EditorKit::instance()
{
    static EditorKit kit;
    return kit;
}

EditorKit::EditorKit() = default;
EditorKit::~EditorKit() = default;

bool EditorKit::initialize()
{
    // The cast also fails for an application object without widgets, not just when there is none.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    // InstalCrystalEditor() appends to the list, so a second initialisation without this would
    // register the syntaxes twice.
    shutdown();
    InstalCrystalEditor();
    m_initialized = true;
    return true;
}

void EditorKit::shutdown()
{
    // View settings, entered views, the printer setup and the last search are left as they are.
    m_syntaxes.clear();
    m_spellChecker.reset();
    m_spellCheckerLooked = false;
    m_options = 0;
    m_initialized = false;
}

void EditorKit::InstalCrystalEditor()
{
    m_options = kDefaultOptions;
    // Registered before the folder is checked, so position 0 exists even when no keyword list can
    // be found.
    auto plainText = std::make_shared<SyntaxOptions>();
    plainText->Initialize(0, QString(), 0);
    m_syntaxes.push_back(std::move(plainText));
    const QString folder = dataFolder();
    // One message naming the folder, not one per keyword list it should hold.
    if (!QFileInfo(folder).isDir()) {
        fw::Prompt::show(QObject::tr("Lexara's data folder %1 is missing: keyword lists, templates and help are "
                                     "not available. Reinstall Lexara or set LEXARA_DATA_DIR to the data folder.")
                             .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    for (const SyntaxRegistration &syntax : kSyntaxes) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(syntax.name) + QLatin1String(".csf");
        QFile file(path);
        // Opened only to learn whether it can be read; Initialize() gets the path, not this file.
        if (!file.open(QIODevice::ReadOnly)) {
            fw::Prompt::show(QString::fromLatin1(syntax.missingMessage));
            continue;
        }
        auto entry = std::make_shared<SyntaxOptions>();
        entry->Initialize(syntax.type, path, syntax.index);
        m_syntaxes.push_back(std::move(entry));
    }
}

std::shared_ptr<SyntaxOptions> EditorKit::syntaxAt(int position) const
{
    return position >= 0 && position < syntaxCount() ? m_syntaxes[position] : nullptr;
}

std::shared_ptr<SyntaxOptions> EditorKit::syntaxForFile(const QString &fileName) const
{
    // A name without an extension names no syntax (every filter holds the empty string).
    const QString extension = extensionOf(fileName);
    // A substring test: ".htm" also matches a filter that holds "*.html".
    const auto filterHolds = [](const QString &text) {
        return [text](const std::shared_ptr<SyntaxOptions> &entry) { return entry->filter().contains(text); };
    };
    auto found = m_syntaxes.end();
    if (!extension.isEmpty())
        found = std::find_if(m_syntaxes.begin(), m_syntaxes.end(), filterHolds(extension));
    if (found == m_syntaxes.end())
        found = std::find_if(m_syntaxes.begin(), m_syntaxes.end(), filterHolds(QStringLiteral(".xml")));
    return found == m_syntaxes.end() ? nullptr : *found;
}

void EditorKit::updateAllViews(SyntaxView *sender)
{
    for (SyntaxView *view : std::as_const(m_views))
        if (view != sender)
            view->refreshSettings();
}

void EditorKit::addView(SyntaxView *view)
{
    // A view entered twice would be refreshed twice.
    if (!m_views.contains(view))
        m_views.append(view);
}

void EditorKit::removeView(SyntaxView *view)
{
    // The list holds plain pointers, so a view must leave before it is destroyed, or
    // updateAllViews() would call a dead object.
    m_views.removeAll(view);
}

bool EditorKit::setUpPrinter(QPrinter &printer) const
{
    if (m_printerSetup)
        return m_printerSetup(printer);
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

SpellChecker *EditorKit::spellChecker()
{
    if (!m_spellCheckerLooked) {
        // Set before the lookup, so a null result is remembered too and the folders are not
        // searched again at each call.
        m_spellCheckerLooked = true;
        const QString language = QStringLiteral("en_US");
        m_spellChecker = SpellChecker::forLanguage(language, SpellChecker::defaultFolders(),
                                                   SpellChecker::personalListFor(language));
    }
    return m_spellChecker.get();
}

} // namespace tc
