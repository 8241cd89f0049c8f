#pragma once

#include "platform/dom/ComError.h"
#include "platform/framework/LongWork.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QSet>
#include <QString>

#include <exception>

class CLexaraDoc;
class ObjectModel;

// One object a client reaches on the bus. It is referenced by the clients that were handed it
// (their unique bus names) and by the object above it; once neither holds it, the model takes
// it off the bus. Every member runs through serve: only our own user is served, a call that
// comes during long work is answered once the work has ended, and nothing thrown leaves a call.
class AutoObject : public QObject, protected QDBusContext
{
    Q_OBJECT

public:
    AutoObject(ObjectModel &model, const QString &path, QObject *parent);

    QString path() const { return m_path; }
    ObjectModel &model() const { return m_model; }

    // A client holds it, or holds an object below it.
    bool isHeld() const;
    // The object above keeps it whether a client holds it or not.
    virtual bool isPinned() const { return true; }
    // What its members answer depends on the views: those of documents a client changed
    // through the DOM are brought up to date first.
    virtual bool readsViews() const { return true; }
    void addHolder(const QString &client) { m_holders.insert(client); }
    // True when the client held it.
    bool dropHolder(const QString &client) { return m_holders.remove(client); }
    QList<AutoObject *> childObjects() const { return findChildren<AutoObject *>(Qt::FindDirectChildrenOnly); }

public slots:
    // The caller gives up the reference it got with this object.
    void Release();

protected:
    template <class Member>
    auto serve(Member &&member) -> decltype(member())
    {
        using Result = decltype(member());
        if (!admitted())
            return Result();
        // Long work (a big tree being built) keeps the window painted, which lets calls in; what
        // a call does might close what the work is using.
        if (waitForLongWork())
            return Result();
        try {
            if (readsViews())
                bringViewsUpToDate();
            return member();
        } catch (const dom::ComError &error) {
            fail(error.description());
        } catch (const std::exception &error) {
            fail(QString::fromUtf8(error.what()));
        } catch (...) {
            fail(QString());
        }
        return Result();
    }

    // Runs the step on the document while it is open; once it closed, the call fails.
    template <class Step>
    auto withDocument(CLexaraDoc *open, Step &&step) -> decltype(step(*open))
    {
        return serve([&] {
            using Result = decltype(step(*open));
            if (!open) {
                fail(QStringLiteral("Invalid XML Document"));
                return Result();
            }
            return step(*open);
        });
    }

    // The object's path with one reference for the caller; "/" for none.
    QDBusObjectPath hand(AutoObject *object);
    // The object, or the call fails with the error when there is one.
    QDBusObjectPath handOrFail(AutoObject *object, const QString &error);
    // The call fails with the text (empty: a failure without a text).
    void fail(const QString &text);
    void failArgument(const QString &text);

    // The call being served: the bus's own, or one that waited for long work and is made again.
    QDBusMessage message() const;
    QDBusConnection connection() const;
    void sendErrorReply(QDBusError::ErrorType type, const QString &text) const;

private:
    struct Replay;

    bool admitted();
    void bringViewsUpToDate();
    // True when the call waits for the end of long work; it is then made again (replay).
    bool waitForLongWork();
    void replay(const QDBusMessage &call, const QDBusConnection &bus);

    ObjectModel &m_model;
    const QString m_path;
    QSet<QString> m_holders;
    Replay *m_replay = nullptr;
};
