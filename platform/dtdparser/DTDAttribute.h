#pragma once

#include <QString>
#include <QStringList>

namespace dtd {

// One attribute definition of an attribute-list declaration.
class DTDAttribute
{
public:
    enum class Type { CDATA, ID, IDREF, IDREFS, ENTITY, ENTITIES, NMTOKEN, NMTOKENS, NOTATION, Enumeration };
    // How the default is given: a value, #REQUIRED, #IMPLIED, or #FIXED with a value.
    enum class Decl { Value, Required, Implied, Fixed };

    DTDAttribute(QString name, Type type, QStringList values, Decl decl, QString defaultValue);

    const QString &getName() const { return m_name; }
    Type getType() const { return m_type; }
    // The names of an enumeration or of a NOTATION type, in order; empty for the other types.
    const QStringList &getValues() const { return m_values; }
    Decl getDecl() const { return m_decl; }
    // The normalised default value, a #FIXED one included; empty for #REQUIRED and #IMPLIED.
    const QString &getDefaultValue() const { return m_defaultValue; }

    // The type as declared: "CDATA", "NOTATION (a|b)", "(x|y)".
    QString typeText() const;
    // "#REQUIRED", "#IMPLIED", "#FIXED \"v\"" or "\"v\"".
    QString declText() const;

private:
    QString m_name;
    Type m_type;
    QStringList m_values;
    Decl m_decl;
    QString m_defaultValue;
};

} // namespace dtd
