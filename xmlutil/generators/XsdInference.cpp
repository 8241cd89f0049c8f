/*
 * Infers schemas from an instance document, one element at a time. The caller passes each element
 * to enter() with the context of its parent; enter() finds or makes the type and declaration, puts
 * the element into the parent's content and returns the context for its children. Text, blanks,
 * child order and presence are gathered on the way, and finish() turns them into mixed, minOccurs
 * and choice after the last element. Types and declarations are referred to by list index, which
 * stays valid as the lists grow.
 */
#include "xmlutil/generators/XsdInference.h"

#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/generators/GeneratorFrame.h"

namespace {

const QString TypeSuffix = QStringLiteral("Type");
const QString NameAttribute = QStringLiteral("name");
const QString TypeAttribute = QStringLiteral("type");
const QString RefAttribute = QStringLiteral("ref");
const QString MinOccurs = QStringLiteral("minOccurs");
const QString MaxOccurs = QStringLiteral("maxOccurs");
const QString StringType = QStringLiteral("string");

bool isNamed(const dom::NodePtr &node, QLatin1StringView localName)
{
    return node->nodeType() == dom::NODE_ELEMENT && node->baseName() == localName;
}

// An XML name holds no bar, so the last bar parts namespace and name: "urn:a" and "b" give
// "urn:a|b", a name without a namespace gives "|b".
QString keyOf(const QString &namespaceURI, const QString &localName)
{
    return namespaceURI + u'|' + localName;
}

// The namespace a prefixed name of the schema refers to, read off the schema root.
QString namespaceOfReference(const dom::ElementPtr &schema, const QString &name)
{
    // For "p:item" this reads xmlns:p; a name without a prefix takes the default namespace.
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? schema->getAttribute(QStringLiteral("xmlns"))
                     : schema->getAttribute(QStringLiteral("xmlns:") + name.left(colon));
}

QString localPart(const QString &name)
{
    // Without a colon indexOf gives -1, so mid(0) returns the whole name.
    return name.mid(name.indexOf(u':') + 1);
}

// A schema element named with the prefix of the schema root, as the builders name theirs.
dom::ElementPtr schemaElement(const dom::ElementPtr &schema, const QString &localName)
{
    const QString prefix = schema->prefix();
    return schema->ownerDocument()->createElement(prefix.isEmpty() ? localName : prefix + u':' + localName);
}

} // namespace

// Member 0 is indexed at once so that enter() extends what the schema already declares instead of
// declaring it again.
XsdInference::XsdInference(XsdSchemaSet &set, const dom::DocumentPtr &instance)
    : m_set(set)
    , m_defaults(instance)
{
    index(0);
}

// A schema passed in may hold types, declarations and attributes already.
void XsdInference::index(int member)
{
    // One index entry for each schema of the set; the same resize follows wherever a schema may
    // have been added.
    m_index.resize(m_set.count());
    const dom::ElementPtr schema = m_set.member(member).schema;
    for (dom::NodePtr child = schema->firstChild(); child; child = child->nextSibling()) {
        if (isNamed(child, QLatin1StringView("complexType"))) {
            indexType(member, dom::ElementPtr(child));
        } else if (isNamed(child, QLatin1StringView("element"))) {
            const dom::ElementPtr element(child);
            const QString name = element->getAttribute(NameAttribute);
            // The first declaration of a name is the one later lookups find.
            if (!m_index[member].globals.contains(name)) {
                m_index[member].globals.insert(name, int(m_declarations.size()));
                m_declarations.append({element, -1, 0, false});
            }
        }
    }
    // Declarations name their types by now.
    for (Declaration &declaration : m_declarations) {
        const QString type = localPart(declaration.element->getAttribute(TypeAttribute));
        // Runs after all children are indexed because a declaration may stand before its type. One
        // that matches no type keeps -1, which retype() reads as not yet complex.
        for (int i = 0; i < m_types.size(); ++i)
            if (m_types[i].member == member && m_types[i].name == type)
                declaration.type = i;
    }
}

void XsdInference::indexType(int member, const dom::ElementPtr &element)
{
    const QString name = element->getAttribute(NameAttribute);
    MemberIndex &known = m_index[member];
    if (known.typeNames.contains(name))
        return;
    known.typeNames.insert(name);
    const QString targetNamespace = m_set.member(member).targetNamespace;
    // Types are looked up by element name, so "ItemType" is filed under "Item"; a type without the
    // suffix is filed under its full name.
    const QString localName = name.endsWith(TypeSuffix) ? name.chopped(TypeSuffix.size()) : name;
    known.types.insert(keyOf(targetNamespace, localName), int(m_types.size()));
    ComplexType type;
    type.element = element;
    type.member = member;
    type.name = name;
    for (dom::NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
        // Only elements directly in the group become particles; a group nested in it is not
        // searched.
        if (isNamed(child, QLatin1StringView("sequence")) || isNamed(child, QLatin1StringView("choice"))) {
            type.group = dom::ElementPtr(child);
            for (dom::NodePtr item = child->firstChild(); item; item = item->nextSibling()) {
                if (!isNamed(item, QLatin1StringView("element")))
                    continue;
                const dom::ElementPtr particle(item);
                const QString ref = particle->getAttribute(RefAttribute);
                // The key has to equal the one enter() builds from an instance element. With
                // target namespace urn:a, a local b gives "urn:a|b", the same with form
                // unqualified gives "|b", and a reference takes the namespace its prefix is bound
                // to.
                const QString key =
                    ref.isEmpty()
                        ? keyOf(particle->getAttribute(QStringLiteral("form")) == u"unqualified" ? QString()
                                                                                                 : targetNamespace,
                                particle->getAttribute(NameAttribute))
                        : keyOf(namespaceOfReference(m_set.member(member).schema, ref), localPart(ref));
                // The particle lists are parallel and share this index.
                type.particleIndex.insert(key, int(type.particles.size()));
                type.particles.append(particle);
                type.particleBounded.append(false);
                type.particleDeclarations.append(int(m_declarations.size()));
                m_declarations.append({particle, -1, 0, false});
            }
        } else if (isNamed(child, QLatin1StringView("simpleContent"))) {
            type.simpleContent = dom::ElementPtr(child);
            type.extension = generators::firstChildElement(child);
        } else if (isNamed(child, QLatin1StringView("attribute"))) {
            const dom::ElementPtr attribute(child);
            // Names are kept under the node that holds the attributes, here the type itself and
            // below the extension, because declareAttribute() looks them up by its target node.
            m_attributes[element.get()].insert(keyOf(QString(), attribute->getAttribute(NameAttribute)));
        }
    }
    if (type.extension)
        for (dom::NodePtr child = type.extension->firstChild(); child; child = child->nextSibling())
            if (isNamed(child, QLatin1StringView("attribute")))
                m_attributes[type.extension.get()].insert(
                    keyOf(QString(), dom::ElementPtr(child)->getAttribute(NameAttribute)));
    m_types.append(type);
}

// Finds the context for elements to be added under a given schema node. Directly below the
// document it is the empty context, which enter() treats as the top level.
XsdInference::Context XsdInference::contextOf(const dom::ElementPtr &parent)
{
    if (parent->parentNode() && parent->parentNode()->nodeType() == dom::NODE_DOCUMENT)
        return Context{};
    for (int i = 0; i < m_types.size(); ++i)
        if (m_types[i].element == parent)
            return Context{i, ContentOrder::Occurrence{}};
    // A complex type the index did not see (not a child of the schema root): described as it
    // is, without a sequence to add to yet.
    indexType(0, parent);
    return Context{int(m_types.size()) - 1, ContentOrder::Occurrence{}};
}

// Settles the type first, since the declaration needs its name, then the declaration, then the
// attributes. The parent must have been entered before, as its context says which type and which
// occurrence the element belongs to.
XsdInference::Context XsdInference::enter(const dom::ElementPtr &element, const generators::ContentSummary &summary,
                                          Context &parent)
{
    const QString namespaceURI = element->namespaceURI();
    const QString localName = element->baseName();
    m_set.notePrefix(namespaceURI, element->prefix());
    const QList<generators::AttributeName> attributes = attributesOf(element);
    // Plain text needs no type of its own; a child or an attribute, even a namespace declaration,
    // asks for a complex type.
    const bool needsType = summary.childElement || !attributes.isEmpty();

    // Where it is declared: globally at the top and for another namespace than the holding
    // type's, else in that type.
    const bool top = parent.type < 0;
    const int holder = top ? 0 : m_types[parent.type].member;
    const QString holderNamespace = m_set.member(holder).targetNamespace;
    // With a holder in urn:a, a child in urn:b is declared globally in the schema of urn:b and
    // referred to; a child in urn:a is local; a child without a namespace is local too, but marked
    // unqualified.
    const bool global = top || (namespaceURI != holderNamespace && !namespaceURI.isEmpty());
    const bool unqualified = !global && namespaceURI != holderNamespace;
    const int member = global ? m_set.memberFor(namespaceURI) : holder;
    // memberFor() may have added a schema, and m_index is read with the new number next.
    m_index.resize(m_set.count());

    const QString key = keyOf(namespaceURI, localName);
    // Stays -1 for a name without a type so far; a known type is kept in mind even when this
    // occurrence is plain.
    int type = m_index[member].types.value(key, -1);
    if (needsType) {
        type = typeFor(member, key, localName, parent);
        // Children end simple content; its attributes stay declared.
        if (summary.childElement)
            dropSimpleContent(m_types[type]);
    }
    const QString typeName =
        needsType ? m_set.qualified(member, m_set.member(member).targetNamespace, m_types[type].name) : StringType;

    int declaration;
    if (top) {
        declaration = declareGlobal(member, localName, typeName, type, needsType, true);
    } else if (global) {
        // The content gets a reference, while type and nillable belong to the global declaration,
        // so its index is kept and not the particle's.
        declaration = declareGlobal(member, localName, typeName, type, needsType, false);
        particle(parent, key, localName, namespaceURI, QString(), -1, false, false);
    } else {
        declaration = particle(parent, key, localName, namespaceURI, typeName, type, needsType, unqualified);
    }

    if (isNil(attributes, element))
        m_declarations[declaration].element->setAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
    if (!needsType) {
        // There is no type to count this occurrence. The declaration remembers it in case a later
        // occurrence brings a type, and finish() then adds it there.
        ++m_declarations[declaration].plainOccurrences;
        m_declarations[declaration].plainText |= summary.text;
        m_declarations[declaration].plainBlank |= summary.blank;
        // A plain element has no child elements, so nothing is entered with this context.
        return Context{};
    }
    m_types[type].text |= summary.text;
    m_types[type].blank |= summary.blank;
    declareAttributes(type, attributes, summary.childElement);
    // Opens a new occurrence in the type's content; the children report their position and
    // presence to it.
    return Context{type, m_types[type].content.beginOccurrence()};
}

// The complex type of the name; a new one stands before the type of the parent (in the same
// document), so the types of descendants precede those of their ancestors.
int XsdInference::typeFor(int member, const QString &key, const QString &localName, const Context &parent)
{
    MemberIndex &known = m_index[member];
    if (const auto found = known.types.constFind(key); found != known.types.constEnd())
        return *found;
    // Two names that differ only by namespace share a document: the second type gets a number.
    QString base = localName;
    // If "ItemType" is taken by an Item of another namespace, the next tries are "Item2Type",
    // "Item3Type" and so on.
    for (int n = 2; known.typeNames.contains(base + TypeSuffix); ++n)
        base = localName + QString::number(n);
    const XsdSchemaSet::Member &target = m_set.member(member);
    ComplexType type;
    type.element = CXMLNameUtil::CreateXSDcomplexType(target.document, base);
    type.member = member;
    type.name = base + TypeSuffix;
    // insertBefore() needs a node of the same schema to stand before, so with a parent type from
    // elsewhere the new type goes to the end.
    if (parent.type >= 0 && m_types[parent.type].member == member)
        target.schema->insertBefore(type.element, m_types[parent.type].element);
    else
        target.schema->appendChild(type.element);
    known.typeNames.insert(type.name);
    known.types.insert(key, int(m_types.size()));
    m_types.append(type);
    return int(m_types.size()) - 1;
}

// Removes the type's simple content; the attributes declared in it move into the type.
void XsdInference::dropSimpleContent(ComplexType &type)
{
    if (!type.simpleContent)
        return;
    QList<dom::NodePtr> carried;
    // The children are collected first because removing one while stepping through siblings would
    // lose the way to the next.
    for (dom::NodePtr child = type.extension->firstChild(); child; child = child->nextSibling())
        carried << child;
    type.element->removeChild(type.simpleContent);
    for (const dom::NodePtr &attribute : carried)
        type.element->appendChild(type.extension->removeChild(attribute));
    m_attributes[type.element.get()].unite(m_attributes.take(type.extension.get()));
    // Cleared so that declareAttributes() adds later attributes to the type and repair() may mark
    // it mixed.
    type.simpleContent = {};
    type.extension = {};
}

// The global declaration of the name in the member: a new one at the top of the walk (the
// instance root), else the one already there.
int XsdInference::declareGlobal(int member, const QString &localName, const QString &typeName, int type, bool needsType,
                                bool fresh)
{
    // A declaration that is found again may have been met as plain text before, so it is offered
    // the type through retype().
    MemberIndex &known = m_index[member];
    if (!fresh)
        if (const auto found = known.globals.constFind(localName); found != known.globals.constEnd()) {
            retype(m_declarations[*found], typeName, type, needsType);
            return *found;
        }
    const XsdSchemaSet::Member &target = m_set.member(member);
    const dom::ElementPtr element =
        CXMLNameUtil::CreateXSDelement(target.document, localName, typeName, QString(), QString(), QString());
    target.schema->appendChild(element);
    m_declarations.append({element, needsType ? type : -1, 0, false});
    if (!known.globals.contains(localName))
        known.globals.insert(localName, int(m_declarations.size()) - 1);
    return int(m_declarations.size()) - 1;
}

// The particle of the name in the parent's content: met again, it may come any number of
// times. A local declaration is its own particle; an empty type name asks for a reference.
int XsdInference::particle(Context &parent, const QString &key, const QString &localName, const QString &namespaceURI,
                           const QString &typeName, int type, bool needsType, bool unqualified)
{
    // Returns the index of the local declaration, or -1 for a reference, whose declaration is the
    // global one.
    ComplexType &holder = m_types[parent.type];
    int index = holder.particleIndex.value(key, -1);
    if (index >= 0) {
        // Meetings are counted over the whole walk, not per parent: one b in each of two a
        // elements already makes b unbounded. The flag saves looking at the attribute again.
        if (!holder.particleBounded[index]) {
            const dom::ElementPtr &existing = holder.particles[index];
            // A null value means the attribute is absent; a limit that the given schema states is
            // kept.
            if (existing->getAttribute(MaxOccurs).isNull())
                existing->setAttribute(MaxOccurs, QStringLiteral("unbounded"));
            holder.particleBounded[index] = true;
        }
        // A reference has no type of its own to change; declareGlobal() has dealt with its
        // declaration.
        if (!typeName.isEmpty())
            retype(m_declarations[holder.particleDeclarations[index]], typeName, type, needsType);
    } else {
        const XsdSchemaSet::Member &target = m_set.member(holder.member);
        dom::ElementPtr element;
        if (typeName.isEmpty()) {
            element = schemaElement(target.schema, QStringLiteral("element"));
            element->setAttribute(RefAttribute, m_set.qualified(holder.member, namespaceURI, localName));
        } else {
            element =
                CXMLNameUtil::CreateXSDelement(target.document, localName, typeName, QString(), QString(), QString());
            // The element has no namespace although the schema has a target namespace, so
            // validators must be told not to expect one.
            if (unqualified)
                element->setAttribute(QStringLiteral("form"), QStringLiteral("unqualified"));
        }
        if (!holder.group) {
            holder.group = CXMLNameUtil::CreateXSDsequence(target.document);
            // Attributes may have been declared already, and a schema requires the content group
            // to stand before them.
            holder.element->insertBefore(holder.group, holder.element->firstChild());
        }
        holder.group->appendChild(element);
        index = int(holder.particles.size());
        holder.particleIndex.insert(key, index);
        holder.particles.append(element);
        holder.particleBounded.append(false);
        holder.particleDeclarations.append(typeName.isEmpty() ? -1 : int(m_declarations.size()));
        if (!typeName.isEmpty())
            m_declarations.append({element, needsType ? type : -1, 0, false});
    }
    // Recorded under the particle's index, the numbering that order() and presentIn() answer in
    // later.
    holder.content.child(parent.occurrence, index);
    return holder.particleDeclarations[index];
}

// First met as plain text, now with children or attributes: the type must allow both.
void XsdInference::retype(Declaration &declaration, const QString &typeName, int type, bool needsType)
{
    // The change goes one way: a plain occurrence never takes a type back, and a declaration that
    // has one keeps it.
    if (!needsType || declaration.type >= 0)
        return;
    declaration.element->setAttribute(TypeAttribute, typeName);
    declaration.type = type;
}

// The element's attributes, namespace declarations included (they ask for a complex type as
// others do), then those the DTD defaults.
QList<generators::AttributeName> XsdInference::attributesOf(const dom::ElementPtr &element) const
{
    QList<generators::AttributeName> found;
    const dom::NamedNodeMapPtr attributes = element->attributes();
    for (long i = 0, n = attributes->length(); i < n; ++i) {
        const dom::NodePtr attribute = attributes->item(i);
        // A namespace declaration is listed with an empty name: it makes the list non-empty, so
        // enter() picks a complex type, and declareAttributes() then passes over it.
        found.append({dom::AttributePtr(attribute)->isNamespaceDeclaration() ? QString() : attribute->nodeName(),
                      attribute->prefix(), attribute->baseName(), attribute->namespaceURI()});
    }
    return found + m_defaults.absentFrom(element);
}

// Recognised by namespace, so the prefix in the instance does not matter; both spellings of true
// count, with blanks around them ignored.
bool XsdInference::isNil(const QList<generators::AttributeName> &attributes, const dom::ElementPtr &element)
{
    for (const generators::AttributeName &attribute : attributes)
        if (attribute.namespaceURI == XsdSchemaSet::instanceNamespace && attribute.localName == u"nil") {
            const QString value = element->getAttribute(attribute.name).trimmed();
            return value == u"true" || value == u"1";
        }
    return false;
}

// Text with attributes gets simple content on a string, which later occurrences of the kind
// add to; with children (or other content) the attributes go into the complex type itself,
// after its sequence. Schema-instance attributes are known to every validator; namespace
// declarations (no name here) are none.
void XsdInference::declareAttributes(int typeIndex, const QList<generators::AttributeName> &attributes,
                                     bool childElement)
{
    QList<generators::AttributeName> selected;
    for (const generators::AttributeName &attribute : attributes)
        if (!attribute.name.isEmpty())
            selected << attribute;
    // An element with nothing but namespace declarations ends here and gets no simple content;
    // repair() makes up for that if it holds text or blanks.
    if (selected.isEmpty())
        return;
    ComplexType &type = m_types[typeIndex];
    dom::ElementPtr target = type.extension ? type.extension : type.element;
    // Simple content is possible only while the type is still empty. Once it holds a sequence or
    // attributes of its own, new attributes join those.
    if (!type.extension && !childElement && !type.element->hasChildNodes()) {
        const dom::DocumentPtr doc = m_set.member(type.member).document;
        type.simpleContent = CXMLNameUtil::CreateXSDsimpleContent(doc);
        type.extension = CXMLNameUtil::CreateXSDextension(doc, StringType);
        type.simpleContent->appendChild(type.extension);
        type.element->appendChild(type.simpleContent);
        target = type.extension;
    }
    for (const generators::AttributeName &attribute : selected)
        declareAttribute(target, type.member, attribute);
}

void XsdInference::declareAttribute(const dom::ElementPtr &target, int member,
                                    const generators::AttributeName &attribute)
{
    const QString &namespaceURI = attribute.namespaceURI;
    const QString &localName = attribute.localName;
    if (namespaceURI == XsdSchemaSet::instanceNamespace)
        return;
    // A schema may not declare an attribute twice in one type, and the same attribute comes back
    // with each occurrence, so known names are passed over.
    QSet<QString> &declared = m_attributes[target.get()];
    const QString key = keyOf(namespaceURI, localName);
    if (declared.contains(key))
        return;
    declared.insert(key);
    const dom::DocumentPtr doc = m_set.member(member).document;
    if (namespaceURI.isEmpty()) {
        // An attribute without a namespace is declared in place.
        target->appendChild(CXMLNameUtil::CreateXSDattribute(doc, localName, StringType, QString()));
        return;
    }
    m_set.notePrefix(namespaceURI, attribute.prefix);
    // An attribute of another namespace has to be global in that namespace's schema and referred
    // to here. For code in urn:b, the type gets a reference and the schema of urn:b one
    // declaration of code, however many types use it.
    const dom::ElementPtr reference = schemaElement(m_set.member(member).schema, QStringLiteral("attribute"));
    reference->setAttribute(RefAttribute, m_set.qualified(member, namespaceURI, localName));
    target->appendChild(reference);
    const int home = m_set.memberFor(namespaceURI);
    m_index.resize(m_set.count());
    if (m_index[home].globalAttributes.contains(localName))
        return;
    m_index[home].globalAttributes.insert(localName);
    const XsdSchemaSet::Member &owner = m_set.member(home);
    owner.schema->appendChild(CXMLNameUtil::CreateXSDattribute(owner.document, localName, StringType, QString()));
}

// Runs once, after the last enter(), because each repair needs the totals of the whole instance.
// Plain occurrences are added to the type's own: an item seen twice with children and once empty
// counts 3, so a child present in 2 of them becomes optional.
void XsdInference::finish()
{
    QList<int> occurrences(m_types.size());
    QList<bool> text(m_types.size());
    QList<bool> blank(m_types.size());
    for (int i = 0; i < m_types.size(); ++i) {
        occurrences[i] = m_types[i].content.occurrences();
        text[i] = m_types[i].text;
        blank[i] = m_types[i].blank;
    }
    // Occurrences without children or attributes are validated against the type their
    // declaration ended with.
    for (const Declaration &declaration : std::as_const(m_declarations)) {
        // These declarations stayed plain to the end or are references, so there is no type to add
        // to.
        if (declaration.type < 0)
            continue;
        occurrences[declaration.type] += declaration.plainOccurrences;
        text[declaration.type] = text[declaration.type] || declaration.plainText;
        blank[declaration.type] = blank[declaration.type] || declaration.plainBlank;
    }
    for (int i = 0; i < m_types.size(); ++i)
        repair(m_types[i], occurrences[i], text[i], blank[i]);
}

// Blanks in a type without children or simple content (one whose element carried only
// namespace declarations) need mixed content too: empty content allows no character at all.
void XsdInference::repair(ComplexType &type, int occurrences, bool text, bool blank)
{
    // Simple content allows text already. With a group, blanks between the children are allowed
    // anyway, so only real text makes the type mixed.
    if ((text || (blank && !type.group)) && !type.simpleContent)
        type.element->setAttribute(QStringLiteral("mixed"), QStringLiteral("true"));
    // A type without children has no order to settle, and a choice from the given schema is left
    // as it stands.
    if (!type.group || type.group->baseName() != u"sequence")
        return;
    // No value means that no single sequence fits all occurrences.
    const std::optional<QList<int>> order = type.content.order();
    if (!order) {
        makeChoice(type);
        return;
    }
    for (int i = 0; i < order->size(); ++i)
        if ((*order)[i] != i) {
            // Appending a node that is already in the group moves it, so appending all in turn
            // puts them in order: with order 1, 0 the second particle comes first. The list of
            // particles keeps its old numbering, which the loop below relies on.
            for (const int index : *order)
                type.group->appendChild(type.particles[index]);
            break;
        }
    for (int i = 0; i < type.particles.size(); ++i)
        if (type.content.presentIn(i) < occurrences)
            type.particles[i]->setAttribute(MinOccurs, QStringLiteral("0"));
}

// Children in varying order: any of them, any number of times.
void XsdInference::makeChoice(ComplexType &type)
{
    // If one occurrence holds a, b and another b, a, the result is a repeatable choice of a and b,
    // which accepts both as well as an empty element.
    const dom::ElementPtr choice = CXMLNameUtil::CreateXSDchoice(m_set.member(type.member).document);
    choice->setAttribute(MinOccurs, QStringLiteral("0"));
    choice->setAttribute(MaxOccurs, QStringLiteral("unbounded"));
    for (const dom::ElementPtr &particle : std::as_const(type.particles)) {
        // The choice itself repeats and may be empty, so limits on single particles add nothing.
        particle->removeAttribute(MinOccurs);
        particle->removeAttribute(MaxOccurs);
        // Moves the particle out of the old sequence, which is empty by the time it is replaced.
        choice->appendChild(particle);
    }
    type.element->replaceChild(choice, type.group);
    type.group = choice;
}
