/*
 * Works out a namespace for each declared element by spreading xmlns attribute values down the
 * content models. The constructor first collects the bindings of the whole DTD, then runs
 * breadth-first walks that carry a scope from parent to child and store a name and scope per
 * element. The queries read those tables, and namespaces also goes back to the DTD, which is held
 * by reference and must outlive this object.
 */
#include "xmlutil/generators/DtdNamespaces.h"

#include <deque>

namespace {

const QString xmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");

// The declarations the element's attribute list gives a value to.
QHash<QString, QString> declaredOn(const dtd::DTDElement &element)
{
    QHash<QString, QString> declared;
    for (const dtd::DTDAttribute &attribute : element.getAttributes()) {
        const dtd::DTDAttribute::Decl decl = attribute.getDecl();
        if (decl != dtd::DTDAttribute::Decl::Fixed && decl != dtd::DTDAttribute::Decl::Value)
            continue;
        const QString &name = attribute.getName();
        // An empty default is kept, because xmlns="" cancels an inherited one. For a prefix,
        // mid(6) drops "xmlns:", so "xmlns:svg" is stored as "svg".
        if (name == u"xmlns")
            declared.insert(QString(), attribute.getDefaultValue());
        else if (name.startsWith(u"xmlns:") && !attribute.getDefaultValue().isEmpty())
            declared.insert(name.mid(6), attribute.getDefaultValue());
    }
    return declared;
}

} // namespace

DtdNamespaces::DtdNamespaces(const dtd::DTDDocument &dtd) : m_dtd(dtd)
{
    // This pass must finish before any walk, since walkFrom falls back on m_firstBindings for
    // prefixes out of scope.
    for (const dtd::DTDElement *element : dtd.getDeclaredElements()) {
        const QHash<QString, QString> declared = declaredOn(*element);
        for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
            if (!m_firstBindings.contains(it.key()))
                m_firstBindings.insert(it.key(), it.value());
            if (!it.key().isEmpty() && !m_prefixes.contains(it.value()))
                m_prefixes.insert(it.value(), it.key());
        }
    }
    for (const dtd::DTDElement *element : dtd.getDeclaredElements())
        if (declaredOn(*element).contains(QString()))
            walkFrom(*element, {});
    // Picks up elements the first round did not reach; walkFrom returns at once for those already
    // named.
    for (const dtd::DTDElement *element : dtd.getDeclaredElements())
        walkFrom(*element, {});
}

void DtdNamespaces::walkFrom(const dtd::DTDElement &start, const Scope &inherited)
{
    if (m_names.contains(start.getName()))
        return;
    std::deque<std::pair<const dtd::DTDElement *, Scope>> waiting{{&start, inherited}};
    m_names.insert(start.getName(), {});
    while (!waiting.empty()) {
        // The pair is copied out, not referenced, because pop_front destroys the queue's element.
        auto [element, scope] = waiting.front();
        waiting.pop_front();
        // The element's own declarations replace inherited ones with the same prefix.
        scope.insert(declaredOn(*element));
        const QString &qualified = element->getName();
        const qsizetype colon = qualified.indexOf(u':');
        const QString prefix = colon < 0 ? QString() : qualified.left(colon);
        m_scopes.insert(qualified, scope);
        // This reference must not be used after the loop below starts inserting, as a growing hash
        // may move its values.
        Name &name = m_names[qualified];
        name.localName = colon < 0 ? qualified : qualified.mid(colon + 1);
        if (prefix == u"xml")
            name.namespaceURI = xmlNamespace;
        else if (scope.contains(prefix) || prefix.isEmpty())
            name.namespaceURI = scope.value(prefix);
        else
            name.namespaceURI = m_firstBindings.value(prefix);
        for (const QString &childName : element->getChildNames()) {
            const dtd::DTDElement *child = m_dtd.getElement(childName);
            if (!child || !child->isDeclared() || m_names.contains(childName))
                continue;
            // Naming the child when it is queued, not when it is processed, keeps it from being
            // queued twice and lets the first parent's scope win.
            m_names.insert(childName, {});
            waiting.push_back({child, scope});
        }
    }
}

DtdNamespaces::Name DtdNamespaces::of(const QString &elementName) const
{
    if (const auto found = m_names.constFind(elementName); found != m_names.cend())
        return *found;
    return {QString(), elementName};
}

bool DtdNamespaces::binds(const QString &elementName, const QString &prefix) const
{
    return m_scopes.value(elementName).contains(prefix);
}

QStringList DtdNamespaces::namespaces() const
{
    QStringList found;
    // An element in no namespace contributes an empty string to the list.
    for (const dtd::DTDElement *element : m_dtd.getDeclaredElements())
        if (const QString &namespaceURI = of(element->getName()).namespaceURI; !found.contains(namespaceURI))
            found << namespaceURI;
    return found;
}

QString DtdNamespaces::prefixOf(const QString &namespaceURI) const
{
    return m_prefixes.value(namespaceURI);
}
