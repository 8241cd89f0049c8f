// Times attribute edits on one element: setting n new attributes, replacing each value, cloning
// the element, and removing them all, for n = 1,000 and 10,000 (goal: linear, the larger within 11x of the smaller).
// Build it in a release build: bench_dom_attributes
#include "bench/Timing.h"
#include "platform/dom/Dom.h"

#include <cstdio>

namespace {

struct Row
{
    const char *name;
    void (*edit)(const dom::ElementPtr &element, int count);
};

QString nameOf(int i)
{
    return QStringLiteral("a%1").arg(i);
}

void set(const dom::ElementPtr &element, int count)
{
    for (int i = 0; i < count; ++i)
        element->setAttribute(nameOf(i), QStringLiteral("v"));
}

void replace(const dom::ElementPtr &element, int count)
{
    for (int i = 0; i < count; ++i)
        element->setAttribute(nameOf(i), QStringLiteral("w"));
}

void clone(const dom::ElementPtr &element, int)
{
    element->cloneNode(true);
}

void remove(const dom::ElementPtr &element, int count)
{
    for (int i = 0; i < count; ++i)
        element->removeAttribute(nameOf(i));
}

} // namespace

int main()
{
    const Row rows[] = {{"set new", set}, {"replace", replace}, {"clone", clone}, {"remove", remove}};
    for (int count : {1000, 10000}) {
        dom::DocumentPtr doc = dom::Document::create();
        dom::ElementPtr element = doc->createElement(QStringLiteral("e"));
        for (const Row &row : rows) {
            const double ms = bench::seconds([&] { row.edit(element, count); }) * 1000;
            std::printf("%-8s %6d attributes %10.1f ms %8.2f us each\n", row.name, count, ms, ms * 1000 / count);
        }
    }
    return 0;
}
