/*
 * Answers bus calls on the program's main window, status bar, menus and imports, passing the work
 * to the host that the model supplies. Each call runs its work inside serve(), and window work
 * goes on through onMainWindow(), which skips it when there is no main window. The three child
 * objects are made once in the constructor, under this object's path and with it as their parent.
 * Later calls hand out those same three, while the active document gets a new object at each
 * request.
 */
#include "automation/AutoApplication.h"

#include "automation/AutoDTDElementBar.h"
#include "automation/AutoDocument.h"
#include "automation/AutoDocuments.h"
#include "automation/AutoProjectFolder.h"
#include "automation/AutomationHost.h"
#include "automation/ImportConnection.h"
#include "automation/ObjectModel.h"
#include "automation/VariantBool.h"
#include "automation/WindowPlacement.h"
#include "automation/application_adaptor.h"
#include "automation/applicationevents_adaptor.h"
#include "automation/listviewevents_adaptor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

AutoApplication::AutoApplication(ObjectModel &model, const QString &path)
    : AutoObject(model, path, nullptr)
    , m_documents(model.make<AutoDocuments>(path + QStringLiteral("/Documents"), this))
    , m_projectFolder(model.make<AutoProjectFolder>(path + QStringLiteral("/ProjectFolder"), this))
    , m_dtdElementBar(model.make<AutoDTDElementBar>(path + QStringLiteral("/DTDElementBar"), this))
{
    // An adaptor is a QObject child of the object it serves, so it has to be made with new and is
    // deleted together with this object.
    new ApplicationAdaptor(this);
    // Both event interfaces are offered; no event is ever sent.
    new ApplicationEventsAdaptor(this);
    new ListViewEventsAdaptor(this);
}

// The step runs before this returns, so callers may capture locals by reference. A caller that
// needs an answer sets its default first, since the step may not run at all.
template <class Step>
bool AutoApplication::onMainWindow(Step &&step)
{
    QWidget *window = model().host().mainWindow();
    if (window)
        step(*window);
    return window != nullptr;
}

void AutoApplication::Exit()
{
    // A refused exit reaches the client as a Failed error with an empty text.
    serve([this] {
        if (!model().host().exit())
            fail(QString());
    });
}

short AutoApplication::get_Visible()
{
    return serve([this] {
        // This is the reply when there is no main window; the call does not fail then.
        short visible = VariantFalse;
        onMainWindow([&](QWidget &window) { visible = toVariantBool(window.isVisible()); });
        return visible;
    });
}

void AutoApplication::put_Visible(short newVal)
{
    // Any value other than VariantTrue hides the window.
    serve([&] { onMainWindow([&](QWidget &window) { window.setVisible(newVal == VariantTrue); }); });
}

QDBusObjectPath AutoApplication::get_ActiveDocument()
{
    return serve([this] {
        QString error;
        AutoDocument *document = m_documents->makeActiveDocument(&error);
        return handOrFail(document, error);
    });
}

QDBusObjectPath AutoApplication::get_Documents()
{
    return serve([this] { return hand(m_documents); });
}

QDBusObjectPath AutoApplication::get_ProjectFolder()
{
    return serve([this] { return hand(m_projectFolder); });
}

QString AutoApplication::get_Status()
{
    return serve([this] { return model().host().statusText(); });
}

void AutoApplication::put_Status(const QString &newVal)
{
    serve([&] { model().host().setStatusText(newVal); });
}

void AutoApplication::SetWindowPosition(int left, int top, int width, int height)
{
    serve([&] {
        onMainWindow([&](QWidget &window) {
            // The top left corner picks the screen. When that point lies on no screen, the
            // window's present one is used; with no screen at all the window keeps its geometry
            // but is still shown and raised.
            QScreen *screen = QGuiApplication::screenAt(QPoint(left, top));
            if (!screen)
                screen = window.screen();
            if (screen) {
                // The values are those of the whole window, its frame included.
                const QRect inner = window.geometry();
                const QRect outer = window.frameGeometry();
                // Each margin is the distance between the outer and inner edge. With an outer left
                // of 100 and an inner left of 108, the left margin is 8.
                const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                                     outer.right() - inner.right(), outer.bottom() - inner.bottom());
                // The minimum is grown by the frame because the placement works with the outer
                // size. A 400 x 300 minimum with margins of 8, 30, 8 and 8 (left, top, right,
                // bottom) becomes 416 x 338. Taking the frame off again below is needed because
                // setGeometry() expects the area inside it.
                const QSize minimum = window.minimumSize().expandedTo(window.minimumSizeHint()).grownBy(frame);
                window.setGeometry(placedOnScreen(left, top, width, height, minimum, screen->availableGeometry())
                                       .marginsRemoved(frame));
            }
            window.show();
            window.raise();
        });
    });
}

void AutoApplication::ImportDatabase(int startPage, const QVariantMap &pVal)
{
    serve([&] {
        // Checked before a connection is opened. fail() merely sends the error, so the return is
        // what keeps the import from starting.
        if (startPage < 0 || pVal.isEmpty()) {
            fail(QStringLiteral("Invalid input"));
            return;
        }
        // The wizard's own connection page does not use the caller's connection.
        model().host().importDatabase(startPage, startPage > 0 ? openImportConnection(pVal) : db::ConnectionPtr());
    });
}

void AutoApplication::ImportExcel()
{
    serve([this] { model().host().importExcel(); });
}

void AutoApplication::ImportText()
{
    serve([this] { model().host().importText(); });
}

QString AutoApplication::get_Title()
{
    return serve([this] {
        QString title;
        onMainWindow([&](QWidget &window) { title = window.windowTitle(); });
        return title;
    });
}

void AutoApplication::Restore()
{
    // showNormal() also makes a hidden window visible, besides undoing a maximized or minimized
    // state.
    serve([this] { onMainWindow([](QWidget &window) { window.showNormal(); }); });
}

void AutoApplication::ReplaceExitMenu(const QString &newVal)
{
    serve([&] {
        if (!model().host().replaceExitMenu(newVal))
            fail(QString());
    });
}

QDBusObjectPath AutoApplication::get_DTDElementBar()
{
    return serve([this] { return hand(m_dtdElementBar); });
}

void AutoApplication::Maximize()
{
    serve([this] { onMainWindow([](QWidget &window) { window.showMaximized(); }); });
}
