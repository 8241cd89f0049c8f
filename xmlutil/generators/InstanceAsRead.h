#pragma once

#include "platform/dom/Dom.h"

#include <QHash>
#include <QList>
#include <QString>

// The instance as a processor that reads its DTD sees it: the content its external parsed
// entities bring, and the attributes its DTD gives a value. The inference generators describe
// that, so that a validator finds the source valid against what they infer.
namespace generators {

// The document to infer from: the source itself, unless its tree lacks the content of an
// external parsed entity it declares (a load without validation leaves them unread); then a copy
// read again, like the source, with every entity replaced by its content. When the copy cannot
// be read the source stands.
dom::DocumentPtr instanceAsRead(const dom::DocumentPtr &source);

struct AttributeName
{
    QString name; // as written, prefix included
    QString prefix;
    QString localName;
    QString namespaceURI;
};

// The attributes the instance's DTD gives a value (a default or #FIXED) that an element goes
// without.
class DtdDefaults
{
public:
    explicit DtdDefaults(const dom::DocumentPtr &doc);
    // Namespace declarations a DTD defaults are in the tree already, and an attribute whose
    // prefix is bound nowhere is left out.
    QList<AttributeName> absentFrom(const dom::ElementPtr &element) const;

private:
    QHash<QString, QStringList> m_attributes; // by element name as written
};

} // namespace generators
