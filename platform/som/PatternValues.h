#pragma once

#include "platform/som/XercesSession.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class RegularExpression;
XERCES_CPP_NAMESPACE_END

namespace som {

// Strings that the patterns of XML Schema simple types accept: made from Xerces-C's own parse of
// a pattern and checked with the engine that checks pattern facets when a document is validated.
// The work is bounded: a pattern that asks for very long strings gives none. Keeps a Xerces-C
// session from its first use to its end.
class PatternValues
{
public:
    PatternValues();
    ~PatternValues();
    PatternValues(const PatternValues &) = delete;
    PatternValues &operator=(const PatternValues &) = delete;

    // Up to count different strings the pattern matches, the plainest first; none when the
    // pattern does not parse or none is found quickly.
    QStringList examples(const QString &pattern, int count);
    // True when every pattern matches the whole value (a pattern that does not parse matches
    // nothing).
    bool matchesAll(const QStringList &patterns, const QString &value);

private:
    xercesc::RegularExpression *compiled(const QString &pattern);
    void start();

    std::optional<XercesSession> m_session;
    QHash<QString, std::shared_ptr<xercesc::RegularExpression>> m_compiled;
};

} // namespace som
