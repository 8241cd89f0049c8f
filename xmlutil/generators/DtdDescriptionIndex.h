#pragma once

#include "platform/dom/Dom.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// What the queries on a DTD description document read, gathered in one pass over the document
// and kept for its current revision: any edit, or loading another text, makes the next query
// gather it again. Only names are kept, never nodes, so the index holds no document alive.
class DtdDescriptionIndex
{
public:
    struct Entry
    {
        QString name;
        bool hasContent; // a "Content" or "ContentAttribute" child
    };
    // The first "Element" entry of a name.
    struct Description
    {
        QStringList contents;   // names of its "Content" children
        QStringList attributes; // names of its "ContentAttribute" children
    };
    // The "Element" entry holding the first "Content" of a name, in document order.
    struct Container
    {
        QString name;
        bool containerOnly;
    };

    static std::shared_ptr<const DtdDescriptionIndex> of(const dom::DocumentPtr &description);

    // Every "Element" entry in document order.
    const std::vector<Entry> &entries() const { return m_entries; }
    const Description *description(const QString &element) const;
    const Container *containerOf(const QString &element) const;

private:
    explicit DtdDescriptionIndex(const dom::DocumentPtr &description);
    void addEntry(const dom::ElementPtr &element);
    void addContent(const dom::ElementPtr &content);

    std::vector<Entry> m_entries;
    QHash<QString, Description> m_descriptions;
    QHash<QString, Container> m_containers;
};
