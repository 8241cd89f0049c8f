/*
 * Builds the document templates for CSS and DTD files from one table. Each row joins a resource id
 * to the template's strings and to the factories for its document and view;
 * createTextDocTemplate() finds the row by id. A further kind needs a row, a larger array size and
 * its own addTemplate() call.
 */
#include "app/documents/TextDocTemplates.h"

#include "app/documents/CCSSView.h"
#include "app/documents/CMainDTDView.h"

#include "platform/framework/DocManager.h"
#include "platform/framework/DocTemplate.h"

#include <array>

namespace {

struct TextDocKind {
    int resourceId;
    fw::DocTemplate::Strings strings;
    fw::DocTemplate::DocumentFactory makeDocument;
    fw::DocTemplate::ViewFactory makeView;
};

// The document and view types appear only inside the lambdas, so both instantiations return the
// same TextDocKind and fit in one array.
template <class Document, class View>
TextDocKind kind(int resourceId, const char* fileNewName, const char* filterName, const char* filterExt,
                 const char* regFileTypeName)
{
    return {resourceId,
            {QStringLiteral("Lexara"), QString::fromLatin1(fileNewName), QString::fromLatin1(filterName),
             QString::fromLatin1(filterExt), QStringLiteral("Lexara.Document"), QString::fromLatin1(regFileTypeName)},
            [] { return new Document; },
            [](fw::Document*) { return new View; }};
}

const std::array<TextDocKind, 2>& kinds()
{
    static const std::array<TextDocKind, 2> all = {
        kind<CCSSDocument, CCSSView>(IDR_CSSTYPE, "CSS File", "CSS Files (*.css)", ".css", "CSS Document"),
        kind<CMainDTDDocument, CMainDTDView>(IDR_DTDTYPE, "DTD File", "DTD Files (*.dtd)", ".dtd", "DTD Document"),
    };
    return all;
}

} // namespace

fw::DocTemplate* createTextDocTemplate(int resourceId)
{
    for (const TextDocKind& kind : kinds()) {
        // An empty frame factory gives the framework's plain child frame.
        if (kind.resourceId == resourceId)
            return new fw::DocTemplate(kind.strings, kind.makeDocument, {}, kind.makeView);
    }
    return nullptr;
}

void registerTextDocTemplates(fw::DocManager& manager)
{
    // Both ids have a row in kinds(), so neither call passes null to the manager.
    manager.addTemplate(createTextDocTemplate(IDR_CSSTYPE));
    manager.addTemplate(createTextDocTemplate(IDR_DTDTYPE));
}
