#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace fw {

class Document;

// Whether a file may be read into a document, decided from its size before any of it is read.
// A file larger than the document can hold at all is refused with a message; one whose document
// would take more memory than the computer has free is read only when the user agrees. Every
// way of opening a file ends in the document template's open or a reload, which ask here.
class OpenGate
{
public:
    enum class Decision { Open, Refuse, Ask };

    // For a file of that size, what its document takes and can hold, and the memory free.
    static Decision decide(qint64 fileBytes, qint64 needed, qint64 largest, qint64 freeBytes);
    // Asks the user where the decision says so; false when the file is not to be read.
    static bool mayOpen(const Document &document, const QString &path);

    // The memory the computer has free for this program: what the system could give without
    // swapping, within the program's control group's limit. -1 when it is not known.
    static qint64 freeMemory();
    // Replaces the reading of the free memory (tests); an empty source restores it.
    using FreeMemorySource = std::function<qint64()>;
    static void setFreeMemorySource(FreeMemorySource source);
};

} // namespace fw
