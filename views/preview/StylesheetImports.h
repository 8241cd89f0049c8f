#pragma once

#include <QByteArray>
#include <QStringList>

// The names a stylesheet pulls in, as it writes them: the href of each xsl:import and
// xsl:include of an XSLT stylesheet, each @import of a CSS one.
QStringList stylesheetImports(const QByteArray &text);
