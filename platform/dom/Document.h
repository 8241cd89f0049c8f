#pragma once

#include "Node.h"

#include <memory>
#include <vector>

namespace dom {

// A document (IXMLDOMDocument2). Creating nodes checks their names; inserting them checks
// MSXML's hierarchy rules. A document and all its nodes, attached or not, are freed when the
// last handle to any of them goes.
class Document : public Node
{
public:
    static DocumentPtr create();
    ~Document() override;

    ElementPtr documentElement() const;
    // Replaces the document element, or appends one when there is none.
    void setDocumentElement(const ElementPtr &element);
    DocumentTypePtr doctype() const;

    ElementPtr createElement(const QString &tagName);
    AttributePtr createAttribute(const QString &name);
    TextPtr createTextNode(const QString &data);
    CDATASectionPtr createCDATASection(const QString &data);
    CommentPtr createComment(const QString &data);
    ProcessingInstructionPtr createProcessingInstruction(const QString &target, const QString &data);
    EntityReferencePtr createEntityReference(const QString &name);
    DocumentFragmentPtr createDocumentFragment();
    // Elements, attributes, text, CDATA, entity references, PIs, comments and fragments;
    // a prefixed name binds its prefix to namespaceURI. Other kinds raise E_INVALIDARG.
    NodePtr createNode(int type, const QString &name, const QString &namespaceURI);
    // A copy of a node of any document, owned by this one and not yet inserted.
    NodePtr importNode(const NodePtr &node, bool deep);
    NodeListPtr getElementsByTagName(const QString &name) const;

    bool preserveWhiteSpace() const { return m_preserveWhiteSpace; }
    void setPreserveWhiteSpace(bool preserve) { m_preserveWhiteSpace = preserve; }

    DocumentPtr cloneDocument(bool deep) const;

    // The storage of the document's current tree and its libxml2 document (for the layer).
    TreeStore *store() const { return m_store.get(); }
    _xmlDoc *xmlDocument() const;
    // Frees a tree the document no longer shows, once no handle reaches into it.
    void releaseRetiredStore(TreeStore *store);

protected:
    void lastReleased() noexcept override;

private:
    Document();
    void replaceTree(_xmlDoc *xml);

    std::unique_ptr<TreeStore> m_store;
    std::vector<std::unique_ptr<TreeStore>> m_retired;
    bool m_preserveWhiteSpace = false;
};

} // namespace dom
