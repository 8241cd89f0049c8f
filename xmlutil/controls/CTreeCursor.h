#pragma once

#include "platform/dom/Dom.h"
#include "xmlutil/controls/TreeTypes.h"

#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>

class CTreeCtrlEx;
class QLineEdit;

// A value naming one item of one tree. It never dangles: once its item or its tree is gone
// it reads as an empty cursor, and every operation on an empty cursor does nothing.
class CTreeCursor
{
public:
    CTreeCursor() = default;
    CTreeCursor(const HTREEITEM &item, CTreeCtrlEx *tree);

    operator HTREEITEM() const;
    bool IsEmpty() const;
    CTreeCtrlEx *GetTree() const;
    bool operator==(const CTreeCursor &other) const;

    CTreeCursor GetNext(unsigned relation) const;
    CTreeCursor GetChild() const { return GetNext(TVGN_CHILD); }
    CTreeCursor GetNextSibling() const { return GetNext(TVGN_NEXT); }
    CTreeCursor GetPrevSibling() const { return GetNext(TVGN_PREVIOUS); }
    CTreeCursor GetParent() const { return GetNext(TVGN_PARENT); }
    CTreeCursor GetFirstVisible() const { return GetNext(TVGN_FIRSTVISIBLE); }
    CTreeCursor GetNextVisible() const { return GetNext(TVGN_NEXTVISIBLE); }
    CTreeCursor GetPrevVisible() const { return GetNext(TVGN_PREVIOUSVISIBLE); }
    CTreeCursor GetSelected() const { return GetNext(TVGN_CARET); }
    CTreeCursor GetDropHilight() const { return GetNext(TVGN_DROPHILITE); }
    CTreeCursor GetRoot() const { return GetNext(TVGN_ROOT); }

    CTreeCursor AddHead(const QString &text, int image = -1);
    CTreeCursor AddTail(const QString &text, int image = -1);
    CTreeCursor InsertAfter(const QString &text, const HTREEITEM &sibling, int image = -1);

    QString GetText() const;
    bool SetText(const QString &text);
    bool GetImage(int &image, int &selectedImage) const;
    bool SetImage(int image, int selectedImage);
    int GetImageID() const;
    unsigned GetState(unsigned mask) const;
    bool SetState(unsigned state, unsigned mask);
    quintptr GetData() const;
    bool SetData(quintptr data);
    // The DOM node the item shows (its data, when a DOM tree made the item).
    dom::NodePtr GetNode() const;
    void SetNode(const dom::NodePtr &node);
    bool HasChildren() const;
    bool GetRect(QRect &rect, bool textOnly) const;

    bool Delete();
    bool Expand(unsigned code = TVE_EXPAND);
    bool Select(unsigned relation);
    bool Select();
    bool SelectDropTarget();
    bool SelectSetFirstVisible();
    QLineEdit *EditLabel();
    QPixmap CreateDragImage();
    bool SortChildren();
    bool EnsureVisible();

protected:
    CTreeCursor _Insert(const QString &text, int image, const TreeInsertAfter &after);

private:
    QPointer<CTreeCtrlEx> m_tree;
    QPersistentModelIndex m_item;
};
