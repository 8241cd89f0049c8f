#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class CLexaraDoc;

// The views of documents a client changed through their DOM: the tree is built again and the
// source text made anew from the DOM (at once when its tab is the active one, else when the
// tab is shown). A client's run of changes costs one rebuild once it pauses; a call that reads
// the views first brings them up to date.
class ViewRefresh : public QObject
{
    Q_OBJECT

public:
    explicit ViewRefresh(QObject *parent = nullptr);

    // The document's DOM changed; its views follow once the changes pause.
    void schedule(CLexaraDoc &document);
    // The document's DOM holds changes its views do not show yet.
    bool isPending(const CLexaraDoc &document) const;
    // Every waiting document's views, now.
    void flush();

private:
    static void refresh(CLexaraDoc &document);

    QList<QPointer<CLexaraDoc>> m_pending;
    QTimer m_pause;
};
