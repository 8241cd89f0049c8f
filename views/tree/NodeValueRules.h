#pragma once

#include <QString>

// What XML allows in the names and values the TreeView tab writes into the DOM. Each answers
// the message to show, or an empty text when the name or value may be written.
QString NodeNameProblem(const QString &name);
// The value of a node of the kind (attribute, text, CDATA, comment, processing instruction)
// and name: a namespace declaration must name a URI, and only the default one may be emptied.
QString NodeValueProblem(int type, const QString &name, const QString &value);
