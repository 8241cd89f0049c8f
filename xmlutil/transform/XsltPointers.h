/*
 * Frees each libxml2 and libxslt object by its library's own function on every way out of a scope,
 * exceptions included.
 */
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <memory>

// Owning pointers for the libxml2 and libxslt objects a transform makes.
namespace xslt {

struct DocFree
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
struct StylesheetFree
{
    // Frees the stylesheet's document too, so a Doc compiled into a stylesheet must be released
    // first or its tree is freed twice.
    void operator()(xsltStylesheet *sheet) const { xsltFreeStylesheet(sheet); }
};
struct ContextFree
{
    void operator()(xsltTransformContext *context) const { xsltFreeTransformContext(context); }
};
struct ParserFree
{
    void operator()(xmlParserCtxt *parser) const { xmlFreeParserCtxt(parser); }
};

using Doc = std::unique_ptr<xmlDoc, DocFree>;
using Stylesheet = std::unique_ptr<xsltStylesheet, StylesheetFree>;
using Context = std::unique_ptr<xsltTransformContext, ContextFree>;
using Parser = std::unique_ptr<xmlParserCtxt, ParserFree>;

} // namespace xslt
