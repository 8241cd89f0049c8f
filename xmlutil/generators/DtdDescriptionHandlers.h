#pragma once

#include "xmlutil/generators/SchemaWalkModes.h"

#include <QSet>

// The DTD description document of a schema: an `Element` entry per element declaration met,
// in walk order, under the description's root. Each name is described in its first entry only;
// a name met again gets an empty entry and is not walked again, which ends recursive schemas.
class DtdDescriptionHandlers : public SchemaWalkHandlers
{
public:
    void globalElement(SchemaWalk &walk, const som::Element &element, const dom::NodePtr &output) override
    {
        ProcessXSDElementForDTD(walk, element, som::Occurrence{}, output);
    }
    void elementParticle(SchemaWalk &walk, const som::Element &element, const som::Occurrence &occurs,
                         const dom::NodePtr &parent) override
    {
        ProcessXSDElementForDTD(walk, element, occurs, parent);
    }
    void attribute(const som::Attribute &attribute, const dom::ElementPtr &target) override
    {
        ProcessXSDAttributeForDTD(attribute, target);
    }
    void textOnly(const som::Type &, const dom::ElementPtr &entry) override { MapXSDTextTypeToDTDType(entry); }
    void dataType(const som::Type &, const dom::ElementPtr &entry, const QString &) override
    {
        MapXSDTextTypeToDTDType(entry);
    }
    bool marksGroups() const override { return true; }
    void startGroup(const dom::ElementPtr &entry) override;
    void condition(const som::ModelGroup &group, const dom::ElementPtr &entry) override;
    void endGroup(const som::Occurrence &occurs, const dom::ElementPtr &entry) override;

private:
    void ProcessXSDElementForDTD(SchemaWalk &walk, const som::Element &element, const som::Occurrence &occurs,
                                 const dom::NodePtr &node);
    static long ProcessXSDAttributeForDTD(const som::Attribute &attribute, const dom::ElementPtr &entry);
    static long MapXSDTextTypeToDTDType(const dom::ElementPtr &entry);

    QSet<QString> m_described;
};
