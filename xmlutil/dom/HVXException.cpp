/*
 * Carries one text from the place of failure to the catcher, with a general text as the default.
 */
#include "xmlutil/dom/HVXException.h"

HVXException::HVXException() : m_message(QStringLiteral("Error: Undefined exception in utility component.")) {}

HVXException::HVXException(const QString &message) : m_message(message) {}

HVXException::~HVXException() = default;

QString HVXException::getMessage() const
{
    return m_message;
}
