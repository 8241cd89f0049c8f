#include "app/frame/XmlFrameViews.h"

#include "app/documents/XmlDocumentWindow.h"
#include "platform/framework/Document.h"
#include "views/PlaceholderView.h"
#include "views/SourcePlaceholderView.h"
#include "views/TreePlaceholderView.h"
#include "views/dtd/CDTDView.h"
#include "views/preview/CLexaraPreview.h"
#include "views/schema/CSchemaView.h"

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
    return {fw::DocTemplate::viewFactory<TreePlaceholderView>(),
            placeholder("property grid", TreeViewTab),
            placeholder("node text pane", TreeViewTab),
            fw::DocTemplate::viewFactory<SourcePlaceholderView>(),
            fw::DocTemplate::viewFactory<CLexaraPreview>(),
            fw::DocTemplate::viewFactory<CSchemaView>(),
            fw::DocTemplate::viewFactory<CDTDView>()};
}
