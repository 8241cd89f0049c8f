#pragma once

#include <QWidget>

class CLexaraPreferences;

// A page of the preference sheet. It takes its values from the record when it is first shown;
// until then it holds its construction values, which must never reach the record, so only an
// initialised page gives its values back.
class CLexaraPrefPage : public QWidget
{
    Q_OBJECT

public:
    explicit CLexaraPrefPage(const QString &caption, QWidget *parent = nullptr);

    // Copies the record's values in and marks the page initialised; later calls do nothing.
    void OnInitDialog(const CLexaraPreferences &record);
    bool IsInitialized() const { return m_bInitialized; }
    // Writes the page's values into the record.
    virtual void SaveTo(CLexaraPreferences &record) const = 0;

protected:
    virtual void LoadFrom(const CLexaraPreferences &record) = 0;

private:
    bool m_bInitialized = false;
};
