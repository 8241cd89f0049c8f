#pragma once

#include <QHash>
#include <QIcon>
#include <QList>

// The small icons both folder trees show, kept once for the program: an item names its icon
// by index. Index 0 is no icon, 1 a folder, 2 a plain file; icons from the desktop's theme
// are added as they are met.
class SystemImageList
{
public:
    SystemImageList();

    static constexpr int NoIcon = 0;
    static constexpr int Folder = 1;
    static constexpr int File = 2;

    // The index of the icon, added when new; -1 for a null icon.
    int indexOf(const QIcon &icon);
    QIcon icon(int index) const;
    int count() const { return int(m_icons.size()); }

private:
    QList<QIcon> m_icons;
    QHash<QString, int> m_byKey;
};

// A holder of the shared list: each folder tree holds one. The list lives while a holder does.
class CSystemImageList
{
public:
    CSystemImageList();
    ~CSystemImageList();
    CSystemImageList(const CSystemImageList &) = delete;
    CSystemImageList &operator=(const CSystemImageList &) = delete;

    SystemImageList &GetImageList() const;
};
