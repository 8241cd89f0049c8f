#pragma once

#include "platform/framework/DocTemplate.h"

// Resource id of the XML document kind.
constexpr int IDR_LEXARATYPE = 129;

// The template of XML documents: .xml, .xsl, .xslt, .xsd, .xdr and the user's own XML
// extensions (the document manager also gives it every extension no template names). Its
// frame, which builds the view tabs, comes from the shell.
fw::DocTemplate *createXmlDocTemplate(fw::DocTemplate::FrameFactory makeFrame);
