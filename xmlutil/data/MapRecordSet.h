#pragma once

#include <map>
#include <string>

class HVRecordSetInfo;

// The table map of an export: table name to that table's export state, ordered by the bytes
// of the names (UTF-8). The map does not own its entries; clearAndDestroy deletes them.
// Integer forms use the integer's decimal text as the name.
class MapRecordSet
{
public:
    using Entries = std::map<std::string, HVRecordSetInfo *>;

    MapRecordSet() = default;
    MapRecordSet(const MapRecordSet &other);
    MapRecordSet &operator=(const MapRecordSet &other);
    ~MapRecordSet() = default;

    // The number of entries afterwards (an existing name keeps its entry); -1 for a null info.
    int insert(HVRecordSetInfo *info, const std::string &name);
    int insert(HVRecordSetInfo *info, int key);
    void remove(const std::string &name);
    void remove(int key);
    // Adds the entry unless the name is present.
    void replaceNodeAtIndex(const std::string *name, HVRecordSetInfo *info);
    void replaceNodeAtIndex(int key, HVRecordSetInfo *info);
    HVRecordSetInfo *findNode(const std::string &name) const;
    HVRecordSetInfo *findNode(const std::string *name) const;
    HVRecordSetInfo *findNode(int key) const;
    HVRecordSetInfo *getFirst();
    HVRecordSetInfo *getNext();
    void clear();
    void clearAndDestroy();
    int numNodes() const { return int(m_entries.size()); }
    Entries::const_iterator begin() const { return m_entries.begin(); }
    Entries::const_iterator end() const { return m_entries.end(); }
    int insertIndex(const std::string &name, HVRecordSetInfo *value);
    HVRecordSetInfo *const *findNodeIndex(int key) const;

protected:
    static std::string getKey(int key);

private:
    Entries m_entries;
    Entries m_index;
    Entries::iterator m_cursor;
    bool m_cursorSet = false;
};
