/*
 * Numbers the IDs of a sample and records where references and unused ID slots are, so that
 * settle(), called last, can make references resolve.
 */
#include "xmlutil/generators/SampleIds.h"

#include "xmlutil/dom/HVXmlDom.h"

const QString SampleIds::firstId = QStringLiteral("id1");

QString SampleIds::newId()
{
    return QStringLiteral("id%1").arg(++m_ids);
}

void SampleIds::reference(const dom::ElementPtr &element, const QString &attribute, bool optional)
{
    m_referenced = true;
    if (optional)
        m_optionalReferences.push_back({element, attribute});
}

void SampleIds::idSlot(const dom::ElementPtr &element, const QString &attribute)
{
    if (!m_idSlot.first)
        m_idSlot = {element, attribute};
}

void SampleIds::settle()
{
    // With an ID made, id1 exists and the references hold.
    if (m_ids > 0 || !m_referenced)
        return;
    if (m_idSlot.first) {
        // No ID was made yet, so newId() gives id1, the name references use.
        HVXmlDom::SetStringAttribute(m_idSlot.first, m_idSlot.second, newId(), 0);
        return;
    }
    for (const auto &[element, name] : m_optionalReferences)
        element->removeAttribute(name);
}
