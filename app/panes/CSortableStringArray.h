#pragma once

#include <QStringList>

// A list of strings that sorts itself with a comparison function of the caller's.
class CSortableStringArray : public QStringList
{
public:
    // Negative, zero or positive, as the first string sorts before, with or after the second.
    using CompareFunction = int (*)(const QString &, const QString &);

    void SetCompareFunction(CompareFunction compare) { m_compare = compare; }
    // Sorts the elements low..high in place (quicksort); a high of -1 means the last element.
    void Sort(qsizetype low, qsizetype high);

private:
    CompareFunction m_compare = nullptr;
};
