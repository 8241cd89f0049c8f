#pragma once

#include "automation/AutoObject.h"

#include <QVariantMap>

class AutoDocuments;
class AutoDTDElementBar;
class AutoProjectFolder;

// A client's Application object: the main window, its status bar and menus, the imports, and
// the client's own Documents, ProjectFolder and DTDElementBar objects, which all act on the
// one main window.
class AutoApplication : public AutoObject
{
    Q_OBJECT

public:
    AutoApplication(ObjectModel &model, const QString &path);

    bool isPinned() const override { return false; }
    AutoDocuments &documents() const { return *m_documents; }

    void Exit();
    short get_Visible();
    void put_Visible(short newVal);
    QDBusObjectPath get_ActiveDocument();
    QDBusObjectPath get_Documents();
    QDBusObjectPath get_ProjectFolder();
    QString get_Status();
    void put_Status(const QString &newVal);
    void SetWindowPosition(int left, int top, int width, int height);
    void ImportDatabase(int startPage, const QVariantMap &pVal);
    void ImportExcel();
    void ImportText();
    QString get_Title();
    void Restore();
    void ReplaceExitMenu(const QString &newVal);
    QDBusObjectPath get_DTDElementBar();
    void Maximize();

private:
    // Runs the step on the main window; without one, nothing (and false).
    template <class Step>
    bool onMainWindow(Step &&step);

    AutoDocuments *m_documents;
    AutoProjectFolder *m_projectFolder;
    AutoDTDElementBar *m_dtdElementBar;
};
