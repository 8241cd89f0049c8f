/*
 * Sorts by splitting the range around its middle element and recursing into both parts; without a
 * comparison function the order stays as it is.
 */
#include "app/panes/CSortableStringArray.h"

void CSortableStringArray::Sort(qsizetype low, qsizetype high)
{
    if (high == -1)
        high = size() - 1;
    if (!m_compare || isEmpty() || low >= high)
        return;
    // A copy, because the swaps below can move the middle element.
    const QString pivot = at((low + high) / 2);
    qsizetype i = low;
    qsizetype j = high;
    while (i <= j) {
        while (m_compare(at(i), pivot) < 0 && i < high)
            ++i;
        while (m_compare(at(j), pivot) > 0 && j > low)
            --j;
        // Elements equal to the pivot are swapped too, so both indexes advance even through
        // duplicates. For c, b, a the first swap gives a, b, c; then i and j meet at 1 and cross,
        // leaving no part to sort.
        if (i <= j) {
            swapItemsAt(i, j);
            ++i;
            --j;
        }
    }
    if (low < j)
        Sort(low, j);
    if (i < high)
        Sort(i, high);
}
