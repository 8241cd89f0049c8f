#pragma once

#include "documents/XmlDocKind.h"
#include "platform/dom/Dom.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace dtd {
class DTDDocument;
}

// What an XML document knows of the elements and attributes its DTD allows, and the menu model
// of schema and stylesheet elements its insert menus are built from.
//
// Two sources answer the DTD questions: the parsed DTD of a document made from a DTD file, or
// else the DTD description document that DTD inference and Generate DTD build. Every query shows
// a failure of the toolkit in a message box and returns normally, with what the list holds by
// then.
class DocumentDtdSources
{
public:
    DocumentDtdSources();
    ~DocumentDtdSources();
    DocumentDtdSources(const DocumentDtdSources &) = delete;
    DocumentDtdSources &operator=(const DocumentDtdSources &) = delete;

    // The DTD a document was made from; null for every other document.
    void setDtdDocument(std::unique_ptr<dtd::DTDDocument> dtd);
    const dtd::DTDDocument *dtdDocument() const { return m_pDtdDocument.get(); }
    // The DTD description document; may be empty.
    void setDtdDom(const dom::DocumentPtr &description) { m_spDtdDom = description; }
    dom::DocumentPtr GetDtdDom() const { return m_spDtdDom; }

    // The lists are emptied first.
    void GetElementAncestors(const QString &element, QStringList &names) const;
    void GetAllowedChildElements(const QString &element, bool dataOnly, QStringList &names) const;

    // These append to the list.
    void GetChildElementsFromDtdDocument(const QString &element, QStringList &names) const;
    void GetChildElementsFromDtdDom(const QString &element, bool dataOnly, QStringList &names) const;
    void GetDtdElementNames(QStringList &names) const;
    // Only the elements that have content or attributes.
    void GetDtdContentElementNames(QStringList &names) const;
    void GetDtdElementAttributes(const QString &element, QStringList &names) const;
    // The elements below the element down to that many levels. False, after telling the user,
    // when the element does not reach so deep, or when the query failed.
    bool GetMultiLevelChildElements(const QString &element, int levels, bool dataOnly, QStringList &names) const;

    // Loads "XmlMenuModel.mnu" from the data folder unless the model is loaded already: 1 when
    // this call loaded it, 0 when nothing was loaded (a missing or unreadable file is reported).
    long LoadMenuModel();
    dom::DocumentPtr menuModel() const { return m_spMenuModel; }
    // The model's section for a document kind; empty for plain XML or while no model is loaded.
    dom::NodePtr GetMenuModelNode(int docKind) const;

    static QString menuModelPath();

private:
    std::unique_ptr<dtd::DTDDocument> m_pDtdDocument;
    dom::DocumentPtr m_spDtdDom;
    dom::DocumentPtr m_spMenuModel;
};
