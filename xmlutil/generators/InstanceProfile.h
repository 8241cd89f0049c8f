#pragma once

#include "xmlutil/generators/ContentOrder.h"
#include "xmlutil/generators/InstanceAsRead.h"
#include "xmlutil/generators/InstanceWalk.h"

#include "platform/dom/Dom.h"

#include <QHash>
#include <QList>
#include <QString>

// What one instance shows of each element name as written (prefix included), over all the
// occurrences of the name: the children it holds, whether it holds text, and its attributes
// with how many occurrences carry each (an attribute the instance's DTD defaults counts as met,
// in none of them). The DTD and XDR inferences describe each name once, so
// each description must accept every occurrence. One pass over the instance; names are
// numbered by first occurrence, the root first.
class InstanceProfile
{
public:
    struct Attribute
    {
        QString name;
        QString namespaceURI;
        QString prefix;
        bool declaration = false; // xmlns or xmlns:p
        int presentIn = 0;
    };

    struct Element
    {
        QString name;
        QString namespaceURI;
        QString prefix;
        int firstParent = -1; // the name it first occurred in; -1 for the root
        QList<int> children;  // element numbers by child number of `content`
        ContentOrder content;
        bool text = false;
        bool anyNode = false;        // some occurrence holds something: text, blanks, comments...
        QList<Attribute> attributes; // in order of first occurrence

        int occurrences() const { return content.occurrences(); }
        // Whether any attribute is an ordinary one, not a namespace declaration.
        bool hasOrdinaryAttribute() const;
        bool hasDeclaration() const;
    };

    // How names are told apart: as written, prefix included (a DTD's names), or by namespace
    // and local name (a schema's), where the first prefix met stands for the name.
    enum class Names { AsWritten, Expanded };

    explicit InstanceProfile(const dom::ElementPtr &root, Names names = Names::AsWritten);

    int count() const { return int(m_elements.size()); }
    const Element &element(int number) const { return m_elements[number]; }

private:
    struct Context
    {
        int element = -1;
        ContentOrder::Occurrence occurrence;
    };

    Context enter(const dom::ElementPtr &element, const generators::ContentSummary &summary, Context &parent);
    int numberOf(const dom::ElementPtr &element, int parent);
    int attributeNumber(int element, const QString &name, const QString &namespaceURI, const QString &prefix);

    QList<Element> m_elements;
    Names m_names;
    QHash<QString, int> m_numbers;
    QList<QHash<int, int>> m_childNumbers; // per element: element number -> child number
    QList<QHash<QString, int>> m_attributeNumbers;
    generators::DtdDefaults m_defaults;
};
