#pragma once

// Document kinds, from the file name or set by the builders of new documents; schema and
// stylesheet kinds also pick their section of the insert menus' model.
enum XmlDocKind : int { XmlDocKindXml = 0, XmlDocKindXdr = 2, XmlDocKindXsd = 3, XmlDocKindXsl = 4 };
