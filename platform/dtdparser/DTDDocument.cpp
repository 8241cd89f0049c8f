/*
 * Stores the declarations of a DTD and finds them by name. Elements and entities are held through
 * unique_ptr, so the raw pointers in the hashes, the declaration order and the root stay valid
 * while the vectors grow; notations are held by value and indexed by position instead. An element
 * may exist before it is declared, because elementNamed creates it on first mention.
 * guessRootElement sees only what is declared so far, so it belongs after the last declareElement.
 */
#include "platform/dtdparser/DTDDocument.h"

#include <QSet>

namespace dtd {

DTDDocument::DTDDocument() = default;
DTDDocument::~DTDDocument() = default;

const DTDElement *DTDDocument::getElement(const QString &name) const
{
    return m_elementIndex.value(name);
}

const DTDNotation *DTDDocument::getNotation(const QString &name) const
{
    const auto found = m_notationIndex.constFind(name);
    return found == m_notationIndex.cend() ? nullptr : &m_notations[size_t(*found)];
}

DTDElement &DTDDocument::elementNamed(const QString &name)
{
    // A missing name is inserted as null, and the reference lets the new element's pointer be
    // filled in without a second lookup.
    DTDElement *&slot = m_elementIndex[name];
    if (!slot) {
        m_elements.push_back(std::make_unique<DTDElement>(name));
        slot = m_elements.back().get();
    }
    return *slot;
}

bool DTDDocument::declareElement(const QString &name, DTDItem content)
{
    DTDElement &element = elementNamed(name);
    if (element.isDeclared()) {
        ++m_redeclaredElements;
        return false;
    }
    element.setContent(std::move(content));
    m_declarationOrder.push_back(&element);
    ++m_declared;
    return true;
}

bool DTDDocument::addEntity(DTDEntity entity)
{
    // The two kinds have separate indexes, so a general and a parameter entity may share a name.
    QHash<QString, const DTDEntity *> &index = entity.parameter ? m_parameterEntities : m_entities;
    if (index.contains(entity.name))
        return false;
    m_entityList.push_back(std::make_unique<DTDEntity>(std::move(entity)));
    // The parameter has been moved from, so the key comes from the stored entity.
    index.insert(m_entityList.back()->name, m_entityList.back().get());
    return true;
}

bool DTDDocument::addNotation(DTDNotation notation)
{
    if (m_notationIndex.contains(notation.name))
        return false;
    // The size before the push is the position the notation will take.
    m_notationIndex.insert(notation.name, qsizetype(m_notations.size()));
    m_notations.push_back(std::move(notation));
    return true;
}

std::vector<const DTDElement *> DTDDocument::getRootCandidates() const
{
    QSet<QString> namedByOthers;
    for (const DTDElement *element : m_declarationOrder) {
        const QStringList children = element->getChildNames();
        for (const QString &child : children)
            if (child != element->getName())
                namedByOthers.insert(child);
    }
    std::vector<const DTDElement *> candidates;
    for (const DTDElement *element : m_declarationOrder)
        if (!namedByOthers.contains(element->getName()))
            candidates.push_back(element);
    return candidates;
}

void DTDDocument::guessRootElement()
{
    const std::vector<const DTDElement *> candidates = getRootCandidates();
    m_root = candidates.empty() ? nullptr : candidates.front();
}

} // namespace dtd
