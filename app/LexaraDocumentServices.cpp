/*
 * Runs the shell's dialogs for choosing a validation schema, opening a URL, transforming a
 * document and composing an XPath query. Each service looks up the application when it is called
 * and uses its main frame as the dialog's parent. Three of them go on with a null parent when
 * there is no application. The two functions at the end set and clear the factory that gives the
 * preference page its colour buttons.
 */
#include "app/LexaraDocumentServices.h"

#include "app/LexaraApp.h"
#include "documents/CLexaraDoc.h"
#include "app/look/ColorPickerButton.h"
#include "tools/dialogs/ModalRun.h"
#include "tools/dialogs/ValidateXMLDlg.h"
#include "tools/find/CXPathQueryBuilderDlg.h"
#include "tools/openurl/OpenURLDlg.h"
#include "tools/preferences/LexaraPrefSrcViewPg.h"
#include "tools/transform/TransformDlg.h"

bool LexaraDocumentServices::AskValidationSchema(QString &schemaName, QString &schemaFile, const QString &startFolder)
{
    CValidateXMLDlg dialog(CLexaraApp::instance() ? CLexaraApp::instance()->mainFrame() : nullptr);
    dialog.SetSchemaName(schemaName);
    dialog.SetFile(schemaFile);
    dialog.SetFolder(startFolder);
    if (modal::run(dialog) != QDialog::Accepted)
        return false;
    // Written back only after the dialog was accepted; the early return above leaves the caller's
    // file alone.
    schemaFile = dialog.GetFile();
    return true;
}

void LexaraDocumentServices::ShowOpenUrl()
{
    // Needed for more than the parent here: the URL history and the new document both come from
    // the application.
    CLexaraApp *app = CLexaraApp::instance();
    if (!app)
        return;
    RunOpenUrlDialog(app->mainFrame(), app->urlHistory(),
                     [app](const dom::DocumentPtr &document, const QString &title) {
                         // The cast also covers a null result; the DOM is then not put into a
                         // document.
                         if (auto *opened = qobject_cast<CLexaraDoc *>(app->NewXmlDocument()))
                             opened->InitFromDom(document, title);
                     });
}

void LexaraDocumentServices::ShowTransform(CLexaraDoc &document, const QString &xslFile, const QString &htmlFile,
                                           const QString &xmlFile)
{
    CLexaraApp *app = CLexaraApp::instance();
    RunTransformDialog(document, xslFile, htmlFile, xmlFile, app ? app->mainFrame() : nullptr);
}

void LexaraDocumentServices::ShowXPathQueryBuilder(CLexaraDoc &document)
{
    // Composing only: the query is not run from here.
    CXPathQueryBuilderDlg builder(CLexaraApp::instance() ? CLexaraApp::instance()->mainFrame() : nullptr, &document);
    modal::run(builder);
}

void installPreferenceColourButtons()
{
    CLexaraPrefSrcViewPg::setColourButtonFactory([](QWidget *parent) { return new CColorPickerButton(parent); });
}

void uninstallPreferenceColourButtons()
{
    CLexaraPrefSrcViewPg::setColourButtonFactory({});
}
