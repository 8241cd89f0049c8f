#pragma once

#include <QString>
#include <QStringList>
#include <memory>

struct _xsltSecurityPrefs;
struct _xsltTransformContext;

// What every transformation in the process runs under. A stylesheet may come from anywhere, so
// it may read local files (document()) but not write files, create folders or use the network;
// an include or import of a network address is refused while the stylesheet compiles.
namespace xslt {

// Initialises libxslt and EXSLT once and makes the locked-down preferences the process's
// defaults, which the compilation of includes and imports consults. Call before any other use.
void prepare();

struct SecurityPrefsFree
{
    void operator()(_xsltSecurityPrefs *prefs) const;
};
using SecurityPrefs = std::unique_ptr<_xsltSecurityPrefs, SecurityPrefsFree>;

// Preferences for one transformation context, with the same prohibitions.
SecurityPrefs lockedDown();
// Gives the context the preferences; false when libxslt refused them.
bool applyTo(_xsltTransformContext *context, _xsltSecurityPrefs *prefs);

// While alive, libxslt's and libxml2's messages on this thread are collected here; they never go
// to standard error.
class Messages
{
public:
    Messages();
    ~Messages();
    Messages(const Messages &) = delete;
    Messages &operator=(const Messages &) = delete;

    void add(const QString &text);
    bool isEmpty() const { return m_lines.isEmpty(); }
    // Whether a line begins with the text.
    bool hasLineStarting(const QString &text) const;
    // The first few different lines: the cause comes first, the rest is libxslt's trace of it.
    QString summary() const;
    // Routes the messages of a transformation context here.
    void collectFrom(_xsltTransformContext *context);

private:
    QStringList m_lines;
    QString m_partial;
    Messages *m_previous;
    // libxml2's handler on this thread before, given back at the end.
    void (*m_previousHandler)(void *, const char *, ...);
    void *m_previousContext;
};

} // namespace xslt
