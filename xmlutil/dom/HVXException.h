#pragma once

#include <QString>

// The one exception HVXMLUtil lets out of its catching functions: a ready-to-show text.
class HVXException
{
public:
    HVXException();
    explicit HVXException(const QString &message);
    HVXException(const HVXException &other) = default;
    HVXException &operator=(const HVXException &other) = default;
    virtual ~HVXException();

    QString getMessage() const;

private:
    QString m_message;
};
