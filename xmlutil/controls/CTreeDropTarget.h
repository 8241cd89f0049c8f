#pragma once

#include "xmlutil/controls/CTreeCursor.h"

#include <QPoint>
#include <QPointer>

class CTreeCtrlEx;

// Drops of tree items onto a tree window, within this process: the dragged item's node is
// copied below the item under the cursor, with items for what the dragged branch shows.
class CTreeDropTarget
{
public:
    // The tree in which the current drag started; one drag at a time.
    static QPointer<CTreeCtrlEx> m_shWndTreeCtrl;
    static const char *const MimeType;

    void Register(CTreeCtrlEx *tree);
    bool isRegistered() const { return m_targetTree != nullptr; }

    // Highlights the item under the point and answers copy, or move with Shift held.
    Qt::DropAction OnDragOver(const QPoint &point, Qt::KeyboardModifiers modifiers);
    void OnDragLeave();
    bool OnDrop(Qt::DropAction effect);

private:
    bool accepts(const CTreeCursor &dragged, const CTreeCursor &target) const;

    CTreeCtrlEx *m_sourceTree = nullptr;
    CTreeCtrlEx *m_targetTree = nullptr;
};
