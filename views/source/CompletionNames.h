#pragma once

#include "platform/dom/Dom.h"

#include <QString>
#include <QStringList>

namespace tc {
class SyntaxOptions;
}

// The completion the XML text tabs offer for the word before the caret: "xsl:" lists the
// stylesheet names of the syntax's keyword group 1; the main document's root prefix with its
// colon lists the schema names of group 3 behind that prefix. The group, or -1 for none.
int completionNames(tc::SyntaxOptions *syntax, const dom::DocumentPtr &mainDom, const QString &word,
                    QStringList &entries);
