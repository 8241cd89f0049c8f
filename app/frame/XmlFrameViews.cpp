#include "app/frame/XmlFrameViews.h"

#include "app/documents/XmlDocumentWindow.h"
#include "platform/framework/Document.h"
#include "views/PlaceholderView.h"
#include "views/TreePlaceholderView.h"
#include "views/source/CSourceView.h"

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
            fw::DocTemplate::viewFactory<CSourceView>(),
            placeholder("PreView", PreViewTab),
            placeholder("SchemaView", SchemaViewTab),
            placeholder("DTDView", DTDViewTab)};
}
