#pragma once

#include <QString>

// An answer must fit in one bus message: the bus daemon drops the connection that sends a
// message over the D-Bus limit (128 MiB), which would end the editor's bus for every client.
// Each raises dom::ComError, and the call fails instead, when the answer would not fit.
QString fittingAnswer(QString text);
// For an answer of count object paths of about that length, before any object is made.
void checkPathsFit(qsizetype count, qsizetype pathLength);
