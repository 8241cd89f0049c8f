/*
 * Declares the wrapper classes by name alone and gives each a Ptr alias, so that headers can
 * mention handles without including the class definitions.
 */
#pragma once

#include "platform/dom/Ptr.h"

namespace dom {

// These types are incomplete here: a source that uses a member through a handle must include the
// header defining that class.
class Node;
class Document;
class Element;
class Attribute;
class CharacterData;
class Text;
class CDATASection;
class Comment;
class ProcessingInstruction;
class EntityReference;
class DocumentType;
class DocumentFragment;
class Entity;
class NodeList;
class NamedNodeMap;

using NodePtr = Ptr<Node>;
using DocumentPtr = Ptr<Document>;
using ElementPtr = Ptr<Element>;
using AttributePtr = Ptr<Attribute>;
using CharacterDataPtr = Ptr<CharacterData>;
using TextPtr = Ptr<Text>;
using CDATASectionPtr = Ptr<CDATASection>;
using CommentPtr = Ptr<Comment>;
using ProcessingInstructionPtr = Ptr<ProcessingInstruction>;
using EntityReferencePtr = Ptr<EntityReference>;
using DocumentTypePtr = Ptr<DocumentType>;
using DocumentFragmentPtr = Ptr<DocumentFragment>;
using EntityPtr = Ptr<Entity>;
using NodeListPtr = Ptr<NodeList>;
using NamedNodeMapPtr = Ptr<NamedNodeMap>;

} // namespace dom
