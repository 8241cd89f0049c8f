#pragma once

#include "tools/preferences/FlagControls.h"
#include "tools/preferences/LexaraPrefPage.h"

#include <QStringList>

class QButtonGroup;
class QLineEdit;
class QListWidget;

// Validation on load, the default schema kind, the view tabs, the docking bars and the
// extensions that count as XML besides the built-in ones.
class CLexaraPrefGeneralPg : public CLexaraPrefPage
{
    Q_OBJECT

public:
    explicit CLexaraPrefGeneralPg(QWidget *parent = nullptr);

    void SaveTo(CLexaraPreferences &record) const override;

    // Adds the typed extension to the user's types unless it is one already (or a built-in one).
    void OnAdd();
    // Removes the type selected in the list; nothing without a selection.
    void OnRemove();
    // "svg" and "*.svg" become ".svg"; other texts stay as they are.
    static QString NormalizeFileType(const QString &text);

    QButtonGroup *defaultSchema() const { return m_defaultSchema; }
    QLineEdit *newFileType() const { return m_newFileType; }
    QListWidget *fileTypeList() const { return m_fileTypeList; }
    QStringList userFileTypes() const { return m_userFileTypes; }

protected:
    void LoadFrom(const CLexaraPreferences &record) override;

private:
    bool IsKnownFileType(const QString &type) const;

    FlagControls m_flags;
    QButtonGroup *m_defaultSchema;
    QLineEdit *m_newFileType;
    QListWidget *m_fileTypeList;
    QStringList m_userFileTypes;
    QStringList m_defaultFileTypes;
};
