#pragma once

#include "platform/dom/HResult.h"

#include <QString>
#include <exception>

namespace dom {

// The error every platform layer raises: a status code with the source and description
// that the failing object attached (both empty when it attached none).
class ComError : public std::exception
{
public:
    explicit ComError(HRESULT hr, QString source = {}, QString description = {})
        : m_hr(hr)
        , m_source(std::move(source))
        , m_description(std::move(description))
    {}

    HRESULT hr() const noexcept { return m_hr; }
    const QString &source() const noexcept { return m_source; }
    const QString &description() const noexcept { return m_description; }
    const char *what() const noexcept override { return "dom::ComError"; }

private:
    HRESULT m_hr;
    QString m_source;
    QString m_description;
};

} // namespace dom
