#pragma once

// The DOM layer: MSXML's object model over libxml2.
#include "Attribute.h"
#include "CharacterData.h"
#include "ComError.h"
#include "Document.h"
#include "DocumentFragment.h"
#include "DocumentType.h"
#include "Element.h"
#include "EntityReference.h"
#include "NamedNodeMap.h"
#include "Node.h"
#include "NodeList.h"
#include "ParseError.h"
#include "ProcessingInstruction.h"
#include "SchemaCache.h"
#include "Selection.h"
#include "XPath.h"
