#pragma once

#include "editor/syntax/SyntaxOptions.h"
#include "editor/view/TextSearch.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace tc {

class SpellChecker;
class SyntaxView;

// What every syntax view shows; the program's preferences set it, updateAllViews applies it.
struct ViewSettings
{
    QFont font{QStringLiteral("Courier")};
    int tabSize = 4;
    bool lineNumbers = false;
    bool whiteSpace = false;
    // Lexer language ("XML", "CSS", ...) -> style -> colour, over the syntax's own colours.
    QHash<QByteArray, QHash<int, QColor>> colours;
};

// The application-level kit: the registered syntaxes, the option word, the views to update
// and the printer setup that the program and the tests replace.
class EditorKit
{
public:
    // Option bits of the kit's option word.
    static constexpr quint32 OptionMarkChangedLines = 0x08;
    static constexpr quint32 OptionMarksOnlyWhileUndoable = 0x20;
    static constexpr quint32 kDefaultOptions = 0x1807CE;

    // Prepares the printer (the print dialog); false cancels printing.
    using PrinterSetup = std::function<bool(QPrinter &printer)>;

    static EditorKit &instance();

    // Needs a running QApplication; registers the syntaxes. A missing keyword list is
    // reported (fw::Prompt) and skipped, it does not fail the initialisation.
    bool initialize();
    // Forgets the syntaxes and the spell checker (the program's exit, a test's reset).
    void shutdown();
    bool isInitialized() const { return m_initialized; }

    void InstalCrystalEditor();

    quint32 options() const { return m_options; }
    void setOptions(quint32 options) { m_options = options; }
    bool hasOptions(quint32 bits) const { return (m_options & bits) == bits; }

    int syntaxCount() const { return static_cast<int>(m_syntaxes.size()); }
    std::shared_ptr<SyntaxOptions> syntaxAt(int position) const;
    // The first entry whose filter names the file's extension, else the first naming ".xml".
    std::shared_ptr<SyntaxOptions> syntaxForFile(const QString &fileName) const;

    const ViewSettings &viewSettings() const { return m_viewSettings; }
    void setViewSettings(const ViewSettings &settings) { m_viewSettings = settings; }
    // Every view but the sender takes its settings anew (the kit's, or the view's own).
    void updateAllViews(SyntaxView *sender = nullptr);
    void addView(SyntaxView *view);
    void removeView(SyntaxView *view);
    const QList<SyntaxView *> &views() const { return m_views; }

    void setPrinterSetup(PrinterSetup setup) { m_printerSetup = std::move(setup); }
    bool setUpPrinter(QPrinter &printer) const;

    // Null when no dictionary is installed: spelling is off then.
    SpellChecker *spellChecker();

    // What the user searched for last, in any view: Find Next repeats it.
    const FindOptions &lastFind() const { return m_lastFind; }
    void setLastFind(const FindOptions &options) { m_lastFind = options; }

private:
    EditorKit();
    ~EditorKit();

    bool m_initialized = false;
    quint32 m_options = 0;
    std::vector<std::shared_ptr<SyntaxOptions>> m_syntaxes;
    ViewSettings m_viewSettings;
    QList<SyntaxView *> m_views;
    PrinterSetup m_printerSetup;
    std::unique_ptr<SpellChecker> m_spellChecker;
    bool m_spellCheckerLooked = false;
    FindOptions m_lastFind;
};

} // namespace tc
