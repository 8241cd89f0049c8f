#pragma once

#include "xmlutil/generators/ContentOrder.h"
#include "xmlutil/generators/InstanceAsRead.h"
#include "xmlutil/generators/InstanceWalk.h"
#include "xmlutil/generators/XsdSchemaSet.h"

#include <QHash>
#include <QList>
#include <QSet>

// Infers a W3C XML Schema from instance elements into a schema set: a complex type per element
// name with children or attributes, declarations in sequences in order of first occurrence,
// simple content for text with attributes. What the run has built is found again through hash
// maps, never through queries on the output.
//
// Elements of the namespace of the type that holds them, and elements of no namespace, are
// declared locally; elements of another namespace are referred to, declared globally in that
// namespace's schema. Attributes of a namespace are referred to the same way. Once the walk is
// done, finish() makes the schema accept every occurrence it was built from: a child missing
// from some occurrence becomes optional, children whose order varies become a repeated choice,
// and text among child elements makes the content mixed. Attributes the instance's DTD defaults
// are declared as if written, and an element written xsi:nil="true" is nillable.
class XsdInference
{
public:
    // Where the walk is: the complex type that holds the element's children (-1: the schema
    // root), and what the walk keeps of that type's current occurrence.
    struct Context
    {
        int type = -1;
        ContentOrder::Occurrence occurrence;
    };

    XsdInference(XsdSchemaSet &set, const dom::DocumentPtr &instance);

    // The context of an element given as a walk's parent (a schema root or a complex type of
    // the main document).
    Context contextOf(const dom::ElementPtr &parent);
    // Describes one instance element; returns the context its children are described in.
    Context enter(const dom::ElementPtr &element, const generators::ContentSummary &summary, Context &parent);
    void finish();

private:
    struct Declaration
    {
        dom::ElementPtr element;
        int type = -1;            // the complex type it is declared with; -1: a string
        int plainOccurrences = 0; // occurrences without children or attributes
        bool plainText = false;
        bool plainBlank = false;
    };

    struct ComplexType
    {
        dom::ElementPtr element;
        int member = 0;
        QString name;
        dom::ElementPtr group; // the sequence (or choice) of its particles
        QList<dom::ElementPtr> particles;
        QList<int> particleDeclarations;
        // Whether a particle is known to carry maxOccurs, which spares the lookup on every
        // further occurrence.
        QList<bool> particleBounded;
        QHash<QString, int> particleIndex; // by namespace|local name
        dom::ElementPtr simpleContent;
        dom::ElementPtr extension;
        ContentOrder content;
        bool text = false;
        bool blank = false; // white space only, which content that is empty does not allow
    };

    struct MemberIndex
    {
        QHash<QString, int> types; // by namespace|local name of the element
        QSet<QString> typeNames;
        QHash<QString, int> globals; // global element declarations by local name
        QSet<QString> globalAttributes;
    };

    void index(int member);
    void indexType(int member, const dom::ElementPtr &element);
    int typeFor(int member, const QString &key, const QString &localName, const Context &parent);
    void dropSimpleContent(ComplexType &type);
    int declareGlobal(int member, const QString &localName, const QString &typeName, int type, bool needsType,
                      bool fresh);
    int particle(Context &parent, const QString &key, const QString &localName, const QString &namespaceURI,
                 const QString &typeName, int type, bool needsType, bool unqualified);
    void retype(Declaration &declaration, const QString &typeName, int type, bool needsType);
    QList<generators::AttributeName> attributesOf(const dom::ElementPtr &element) const;
    static bool isNil(const QList<generators::AttributeName> &attributes, const dom::ElementPtr &element);
    void declareAttributes(int type, const QList<generators::AttributeName> &attributes, bool childElement);
    void declareAttribute(const dom::ElementPtr &target, int member, const generators::AttributeName &attribute);
    void makeChoice(ComplexType &type);
    void repair(ComplexType &type, int occurrences, bool text, bool blank);

    XsdSchemaSet &m_set;
    generators::DtdDefaults m_defaults;
    QList<ComplexType> m_types;
    QList<Declaration> m_declarations;
    QList<MemberIndex> m_index;
    QHash<const dom::Node *, QSet<QString>> m_attributes; // per complex type or extension
};
