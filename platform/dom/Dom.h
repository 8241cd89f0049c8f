#pragma once

// The DOM layer: MSXML's object model over libxml2.
#include "platform/dom/Attribute.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/ComError.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/EntityReference.h"
#include "platform/dom/NamedNodeMap.h"
#include "platform/dom/Node.h"
#include "platform/dom/NodeList.h"
#include "platform/dom/ParseError.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/dom/SchemaCache.h"
#include "platform/dom/Selection.h"
#include "platform/dom/XPath.h"
