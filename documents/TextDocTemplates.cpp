/*
 * Builds document templates for the plain text kinds from a fixed table that pairs a resource id
 * with its strings and a document factory. The lookup passes the matching row to a new template
 * together with the caller's view factory.
 */
#include "documents/TextDocTemplates.h"

#include "documents/CCSSDocument.h"
#include "documents/CMainDTDDocument.h"

#include <array>

namespace {

struct TextDocKind
{
    int resourceId;
    fw::DocTemplate::Strings strings;
    fw::DocTemplate::DocumentFactory makeDocument;
};

template <class Document>
TextDocKind kind(int resourceId, const char *fileNewName, const char *filterName, const char *filterExt,
                 const char *regFileTypeName)
{
    // The factory captures nothing: the template argument alone fixes the document type, and each
    // call makes a new one.
    return {resourceId,
            {QStringLiteral("Lexara"), QString::fromLatin1(fileNewName), QString::fromLatin1(filterName),
             QString::fromLatin1(filterExt), QStringLiteral("Lexara.Document"), QString::fromLatin1(regFileTypeName)},
            [] { return new Document; }};
}

const std::array<TextDocKind, 2> &kinds()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const std::array<TextDocKind, 2> all = {
        kind<CCSSDocument>(IDR_CSSTYPE, "CSS File", "CSS Files (*.css)", ".css", "CSS Document"),
        kind<CMainDTDDocument>(IDR_DTDTYPE, "DTD File", "DTD Files (*.dtd)", ".dtd", "DTD Document"),
    };
    return all;
}

} // namespace

fw::DocTemplate *createTextDocTemplate(int resourceId, fw::DocTemplate::ViewFactory makeView)
{
    for (const TextDocKind &kind : kinds()) {
        // An empty frame factory gives the framework's plain child frame.
        if (kind.resourceId == resourceId)
            return new fw::DocTemplate(kind.strings, kind.makeDocument, {}, std::move(makeView));
    }
    return nullptr;
}
