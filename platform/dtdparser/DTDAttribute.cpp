/*
 * Holds one attribute definition and writes its type and default back in DTD syntax.
 */
#include "platform/dtdparser/DTDAttribute.h"

namespace dtd {

DTDAttribute::DTDAttribute(QString name, Type type, QStringList values, Decl decl, QString defaultValue)
    : m_name(std::move(name))
    , m_type(type)
    , m_values(std::move(values))
    , m_decl(decl)
    , m_defaultValue(std::move(defaultValue))
{}

QString DTDAttribute::typeText() const
{
    // Indexed by the numeric value of Type, so the order must match the enum; the empty last entry
    // stands for Enumeration, which has no keyword.
    static const char *const names[] = {"CDATA",    "ID",      "IDREF",    "IDREFS",   "ENTITY",
                                        "ENTITIES", "NMTOKEN", "NMTOKENS", "NOTATION", ""};
    QString text = QLatin1String(names[int(m_type)]);
    if (m_type == Type::NOTATION || m_type == Type::Enumeration) {
        // The space only follows a keyword: values a and b give "NOTATION (a|b)", but "(a|b)" for
        // an enumeration.
        if (!text.isEmpty())
            text += u' ';
        text += u'(' + m_values.join(u'|') + u')';
    }
    return text;
}

QString DTDAttribute::declText() const
{
    switch (m_decl) {
    case Decl::Required: return QStringLiteral("#REQUIRED");
    case Decl::Implied: return QStringLiteral("#IMPLIED");
    case Decl::Fixed: return QStringLiteral("#FIXED \"%1\"").arg(m_defaultValue);
    case Decl::Value: break;
    }
    return u'"' + m_defaultValue + u'"';
}

} // namespace dtd
