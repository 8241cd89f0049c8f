#include "xmlutil/CXmlDom.h"

#include "xmlutil/generators/DtdDescriptionIndex.h"

#include <algorithm>
#include <vector>

namespace {

// One element whose children are being visited.
struct Visit
{
    QString name;
    QStringList children;
    qsizetype next = 0;
    bool childAnsweredTrue = false;
};

} // namespace

// The walk is depth first with one budget for all of it: an element with children spends one
// level and lands in the list when a child of its own had children or the budget ran out; an
// element without children lands there when it has attributes. It runs on a stack of its own
// so that no description, however deep or recursive, can exhaust the call stack, and the
// budget is capped at one more than the entries: beyond that a model without recursion never
// runs out, and a recursive one would only repeat itself.
bool CXmlDom::getMultiLevelChildrenFromDTDDom(const dom::DocumentPtr &description, const QString &element, int &levels,
                                              bool dataOnly, QStringList &names)
{
    if (levels < 0 || !description)
        return false;
    const qint64 cap = qint64(DtdDescriptionIndex::of(description)->entries().size()) + 1;
    const qint64 start = std::min<qint64>(levels, cap);
    qint64 budget = start;
    QStringList inserted;
    std::vector<Visit> stack;

    // Enters an element: false for one that answers at once, true when its visit began.
    const auto enter = [&](const QString &name) {
        if (budget < 0)
            return false;
        QStringList children;
        getPossibleChildrenFromDTDDom(description, name, dataOnly, children);
        if (children.isEmpty()) {
            QStringList attributes;
            getAllAttributesFromDTDElement(description, name, attributes);
            if (!attributes.isEmpty())
                inserted.append(name);
            return false;
        }
        --budget;
        stack.push_back({name, std::move(children)});
        return true;
    };

    const bool hasChildren = enter(element);
    while (!stack.empty()) {
        Visit &visit = stack.back();
        if (visit.next < visit.children.size()) {
            const QString child = visit.children[visit.next++];
            enter(child);
            continue;
        }
        if (visit.childAnsweredTrue || budget < 0)
            inserted.append(visit.name);
        stack.pop_back();
        if (!stack.empty())
            stack.back().childAnsweredTrue = true;
    }
    levels = int(levels - (start - budget));
    std::reverse(inserted.begin(), inserted.end());
    names = inserted + names;
    return hasChildren;
}
