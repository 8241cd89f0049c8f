/*
 * Gives each distinct icon a stable index, so tree items can store a number, and turns the index
 * back into the icon. One list serves all holders: the first CSystemImageList creates it and the
 * last one destroyed frees it.
 */
#include "app/panes/CSystemImageList.h"

#include "platform/shell/FileIcons.h"

#include <memory>

namespace {

int s_holders = 0;
std::unique_ptr<SystemImageList> s_shared;

// Theme icons are named; others are told apart by their contents' key.
QString keyOf(const QIcon &icon)
{
    // The "#" marks a cache key, setting it apart from theme names.
    return icon.name().isEmpty() ? QStringLiteral("#%1").arg(icon.cacheKey()) : icon.name();
}

} // namespace

// The order here must match the constants NoIcon, Folder and File.
SystemImageList::SystemImageList() : m_icons{QIcon(), shell::FileIcons::folder(), shell::FileIcons::file()}
{
    m_byKey.insert(keyOf(m_icons.at(Folder)), Folder);
    m_byKey.insert(keyOf(m_icons.at(File)), File);
}

int SystemImageList::indexOf(const QIcon &icon)
{
    if (icon.isNull())
        return -1;
    const QString key = keyOf(icon);
    if (const auto found = m_byKey.constFind(key); found != m_byKey.constEnd())
        return found.value();
    m_icons.append(icon);
    m_byKey.insert(key, count() - 1);
    return count() - 1;
}

QIcon SystemImageList::icon(int index) const
{
    // An index out of range, such as the -1 from indexOf, yields a null icon.
    return m_icons.value(index);
}

CSystemImageList::CSystemImageList()
{
    if (s_holders++ == 0)
        s_shared = std::make_unique<SystemImageList>();
}

CSystemImageList::~CSystemImageList()
{
    if (--s_holders == 0)
        s_shared.reset();
}

SystemImageList &CSystemImageList::GetImageList() const
{
    // Valid while this holder exists; the reference must not be kept beyond the last holder.
    return *s_shared;
}
