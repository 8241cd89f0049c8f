#include "app/frame/XmlFrameViews.h"

#include "app/documents/XmlDocumentWindow.h"
#include "platform/framework/Document.h"
#include "views/PlaceholderView.h"
#include "views/SourcePlaceholderView.h"
#include "views/dtd/CDTDView.h"
#include "views/preview/CLexaraPreview.h"
#include "views/schema/CSchemaView.h"
#include "views/tree/CLexaraGridView.h"
#include "views/tree/CLexaraTreeView.h"
#include "views/tree/CLexaraView.h"

namespace {

XmlFrameViews::Factory placeholder(const char *viewName, int kind)
{
    return [viewName, kind](fw::Document *) -> fw::View * {
        return new PlaceholderView(QString::fromLatin1(viewName), kind);
    };
}

} // namespace

XmlFrameViews XmlFrameViews::placeholders()
{
    return {fw::DocTemplate::viewFactory<CLexaraTreeView>(),
            fw::DocTemplate::viewFactory<CLexaraGridView>(),
            fw::DocTemplate::viewFactory<CLexaraView>(),
            fw::DocTemplate::viewFactory<SourcePlaceholderView>(),
            fw::DocTemplate::viewFactory<CLexaraPreview>(),
            fw::DocTemplate::viewFactory<CSchemaView>(),
            fw::DocTemplate::viewFactory<CDTDView>()};
}
