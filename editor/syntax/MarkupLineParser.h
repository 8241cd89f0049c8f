#pragma once

#include "editor/syntax/LineParser.h"

namespace tc {

// Colours XML, or HTML, one line at a time in the styles of the component's markup lexers
// (QsciLexerHTML's style numbers, which QsciLexerXML shares): tags, attributes and their
// values, entity references, comments, CDATA sections, processing instructions and the
// DOCTYPE with its internal subset. It knows nothing of embedded scripts: any bytes at all
// give a colouring and a state. The state word also carries the element depth, by which
// the lines fold.
class MarkupLineParser : public LineParser
{
public:
    enum class Dialect { Xml, Html };

    explicit MarkupLineParser(Dialect dialect) : m_dialect(dialect) {}

    int ParseLine(int state, QByteArrayView line, QList<ColourBlock> *blocks) const override;
    int foldDepth(int state) const override;

private:
    Dialect m_dialect;
};

} // namespace tc
