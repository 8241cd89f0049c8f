#pragma once

#include "automation/AutomationHost.h"

#include <functional>

class CLexaraApp;
class CMainFrame;

// The program as the automation objects see it: the application object and its main frame.
class LexaraAutomationHost : public AutomationHost
{
public:
    explicit LexaraAutomationHost(CLexaraApp &app) : m_app(app) {}

    QWidget *mainWindow() const override;
    QString statusText() const override;
    void setStatusText(const QString &text) override;
    bool replaceExitMenu(const QString &text) override;
    bool exit() override;
    void importDatabase(int startPage, const db::ConnectionPtr &connection) override;
    void importExcel() override;
    void importText() override;
    QList<CLexaraDoc *> xmlDocuments() const override;
    CLexaraDoc *activeXmlDocument(bool *anyWindow) const override;
    CLexaraDoc *openXmlDocument(const QString &path) override;
    CLexaraDoc *newXmlDocument() override;
    CLexaraDoc *newSchemaDocument() override;
    CLexaraDoc *newXmlFromSchema(const QString &schemaPath) override;
    bool closeAllDocuments() override;
    bool isPaneVisible(Pane pane) const override;
    void showPane(Pane pane, bool show) override;
    QString projectRoot() const override;
    void setProjectRoot(const QString &path) override;
    void addProjectItem(const QString &path) override;

private:
    CMainFrame *frame() const;
    // Runs the step on the main frame once the caller has its answer, after ending the dialogs
    // that run modally (as the exit does when the main window closes under them).
    void post(std::function<void(CMainFrame &)> step);
    CLexaraDoc *newDocument(int kind, int entry, const QString &file = {});

    CLexaraApp &m_app;
};
