#pragma once

#include <QString>

// One row of the property grid as it leaves the grid: the DOM node type of its kind (0 when the
// kind is not offered), its name and its value.
class CGridRowItem
{
public:
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    QString GetName() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QString GetValue() const { return m_value; }
    void SetValue(const QString &value) { m_value = value; }

    bool operator==(const CGridRowItem &other) const = default;

private:
    int m_type = 0;
    QString m_name;
    QString m_value;
};
