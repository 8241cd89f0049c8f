#pragma once

#include <QString>
#include <QStringView>

namespace dtd {

// What is wrong with the text declaration an external entity opens with, given the text between
// "<?xml" and "?>"; empty when it is sound. It may name a version and must name the encoding,
// in that order, and nothing else (no standalone: that belongs to a document's own declaration).
QString textDeclarationFault(QStringView body);

} // namespace dtd
