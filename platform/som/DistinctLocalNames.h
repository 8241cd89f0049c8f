#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace som {

// Xerces-C files the element declarations of a schema in a table hashed on the name alone, whose
// size never grows: thousands of local elements of one name (an "id" in every type) land in one
// chain, and the compile turns quadratic. Where a local name is declared that often, each complex
// type's or group's declarations of it get a name of their own for the compile (the same within
// one type, so the checks between the particles of one content model still hold); original maps
// the names given back to the schema's.
struct DistinctLocalNames
{
    QByteArray text;
    QHash<QString, QString> original;

    QString nameOf(const QString &compiled) const { return original.value(compiled, compiled); }
    // A message of the compile with the schema's names.
    QString restored(QString message) const;
};

DistinctLocalNames distinctLocalNames(const QByteArray &text);

} // namespace som
