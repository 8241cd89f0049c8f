#pragma once

#include <QStringList>

// A grammar that cannot be read leaves a document's validity unknown: the user learns what was
// not read ("address: why" each), when the document opens unchecked or when it was to be
// validated and could not be.
enum class UnreadGrammarAt { Open, Validation };
void warnUnreadGrammar(UnreadGrammarAt at, const QStringList &unread);
