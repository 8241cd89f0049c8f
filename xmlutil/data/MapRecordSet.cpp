/*
 * Holds a name-to-pointer map with a built-in cursor for walking it. getFirst places the cursor
 * and getNext moves it on, so a walk has to start with getFirst. A second map, m_index, is filled
 * by insertIndex and read by findNodeIndex, apart from the main entries.
 */
#include "xmlutil/data/MapRecordSet.h"

#include "xmlutil/data/HVRecordSetInfo.h"

MapRecordSet::MapRecordSet(const MapRecordSet &other)
{
    *this = other;
}

MapRecordSet &MapRecordSet::operator=(const MapRecordSet &other)
{
    // Copies the pointers, not the objects behind them. Both maps then refer to the same entries,
    // so only one of them may call clearAndDestroy.
    for (const auto &[name, info] : other.m_entries)
        insert(info, name);
    return *this;
}

int MapRecordSet::insert(HVRecordSetInfo *info, const std::string &name)
{
    if (!info)
        return -1;
    m_entries.emplace(name, info);
    return numNodes();
}

int MapRecordSet::insert(HVRecordSetInfo *info, int key)
{
    return insert(info, getKey(key));
}

void MapRecordSet::remove(const std::string &name)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return;
    // Erasing would leave the cursor pointing at a freed node. With the flag off, getNext returns
    // null until getFirst is called again; a cursor on another entry stays valid.
    if (m_cursorSet && m_cursor == it)
        m_cursorSet = false;
    m_entries.erase(it);
}

void MapRecordSet::remove(int key)
{
    if (!m_entries.empty() && key >= 0)
        remove(getKey(key));
}

void MapRecordSet::replaceNodeAtIndex(const std::string *name, HVRecordSetInfo *info)
{
    if (name)
        m_entries.emplace(*name, info);
}

void MapRecordSet::replaceNodeAtIndex(int key, HVRecordSetInfo *info)
{
    if (key >= 0)
        m_entries.emplace(getKey(key), info);
}

HVRecordSetInfo *MapRecordSet::findNode(const std::string &name) const
{
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : it->second;
}

HVRecordSetInfo *MapRecordSet::findNode(const std::string *name) const
{
    return name ? findNode(*name) : nullptr;
}

HVRecordSetInfo *MapRecordSet::findNode(int key) const
{
    return key < 0 ? nullptr : findNode(getKey(key));
}

HVRecordSetInfo *MapRecordSet::getFirst()
{
    m_cursor = m_entries.begin();
    m_cursorSet = true;
    return m_cursor == m_entries.end() ? nullptr : m_cursor->second;
}

HVRecordSetInfo *MapRecordSet::getNext()
{
    if (m_entries.empty() || !m_cursorSet || m_cursor == m_entries.end())
        return nullptr;
    ++m_cursor;
    return m_cursor == m_entries.end() ? nullptr : m_cursor->second;
}

void MapRecordSet::clear()
{
    m_entries.clear();
    m_index.clear();
    m_cursorSet = false;
}

void MapRecordSet::clearAndDestroy()
{
    // Each pointer must come from new and stand under one name only, because it is deleted once
    // per name.
    for (auto &[name, info] : m_entries)
        delete info;
    clear();
}

int MapRecordSet::insertIndex(const std::string &name, HVRecordSetInfo *value)
{
    m_index.emplace(name, value);
    return int(m_index.size());
}

HVRecordSetInfo *const *MapRecordSet::findNodeIndex(int key) const
{
    if (key < 0)
        return nullptr;
    const auto it = m_index.find(getKey(key));
    return it == m_index.end() ? nullptr : &it->second;
}

std::string MapRecordSet::getKey(int key)
{
    // Integer keys are therefore walked in text order: 10 comes before 2.
    return std::to_string(key);
}
