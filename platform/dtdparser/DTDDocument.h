#pragma once

#include "platform/dtdparser/DTDElement.h"
#include "platform/dtdparser/DTDEntity.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace dtd {

// A parsed DTD: element types, entities and notations. Where a DTD declares a name twice the
// first declaration holds, as XML prescribes.
class DTDDocument
{
public:
    DTDDocument();
    virtual ~DTDDocument();
    DTDDocument(const DTDDocument &) = delete;
    DTDDocument &operator=(const DTDDocument &) = delete;

    // The element a document of this DTD most likely starts with (see guessRootElement); null
    // when no guess was made or none is possible.
    const DTDElement *getRootElement() const { return m_root; }
    // The element of that name, declared or only given attributes; null when the DTD does not
    // mention it.
    const DTDElement *getElement(const QString &name) const;
    // At least one element is declared and no element is declared twice.
    bool isValid() const { return m_declared > 0 && m_redeclaredElements == 0; }

    // Declared elements in the order of their declarations.
    const std::vector<const DTDElement *> &getDeclaredElements() const { return m_declarationOrder; }
    // The elements no other element's content model names, in declaration order: the likely
    // document elements (the first is the guessed root).
    std::vector<const DTDElement *> getRootCandidates() const;
    // Elements in the order the DTD first mentions them.
    const std::vector<std::unique_ptr<DTDElement>> &getElements() const { return m_elements; }
    const DTDEntity *getEntity(const QString &name) const { return m_entities.value(name); }
    const DTDEntity *getParameterEntity(const QString &name) const { return m_parameterEntities.value(name); }
    // Entities of both kinds in declaration order.
    const std::vector<std::unique_ptr<DTDEntity>> &getEntities() const { return m_entityList; }
    const DTDNotation *getNotation(const QString &name) const;
    const std::vector<DTDNotation> &getNotations() const { return m_notations; }

    // Building, for the parser.
    DTDElement &elementNamed(const QString &name);
    // False when the element was declared before; the first declaration stays.
    bool declareElement(const QString &name, DTDItem content);
    // False when an entity of that kind and name exists; the first declaration stays.
    bool addEntity(DTDEntity entity);
    bool addNotation(DTDNotation notation);
    // The root is the first declared element that no other element's content model names.
    void guessRootElement();

private:
    std::vector<std::unique_ptr<DTDElement>> m_elements;
    QHash<QString, DTDElement *> m_elementIndex;
    std::vector<const DTDElement *> m_declarationOrder;
    int m_declared = 0;
    int m_redeclaredElements = 0;
    std::vector<std::unique_ptr<DTDEntity>> m_entityList;
    QHash<QString, const DTDEntity *> m_entities;
    QHash<QString, const DTDEntity *> m_parameterEntities;
    std::vector<DTDNotation> m_notations;
    QHash<QString, qsizetype> m_notationIndex;
    const DTDElement *m_root = nullptr;
};

} // namespace dtd
