/*
 * Shows one warning that lists the grammar parts that could not be read, under a lead sentence
 * chosen by whether the document was being opened or validated.
 */
#include "documents/UnreadGrammar.h"

#include "platform/framework/Prompt.h"

#include <QCoreApplication>

void warnUnreadGrammar(UnreadGrammarAt at, const QStringList &unread)
{
    const QString lead =
        at == UnreadGrammarAt::Open
            ? QCoreApplication::translate("CLexaraDoc", "The document's validity was not checked, because part of "
                                                        "its grammar could not be read:")
            : QCoreApplication::translate("CLexaraDoc", "The document could not be validated, because part of its "
                                                        "grammar could not be read:");
    // An empty list would still show the box, with the lead alone.
    fw::Prompt::show(lead + QStringLiteral("\n\n") + unread.join(QLatin1Char('\n')), fw::Prompt::Buttons::Ok,
                     fw::Prompt::Icon::Warning);
}
