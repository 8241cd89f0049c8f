/*
 * Fills the view slots of a document window with factories for the program's own view classes.
 */
#include "app/frame/XmlFrameViews.h"

#include "views/dtd/CDTDView.h"
#include "views/preview/CLexaraPreview.h"
#include "views/schema/CSchemaView.h"
#include "views/source/CSourceView.h"
#include "views/tree/CLexaraGridView.h"
#include "views/tree/CLexaraTreeView.h"
#include "views/tree/CLexaraView.h"

XmlFrameViews XmlFrameViews::standard()
{
    // The values go in by position and share one type, so the compiler would not notice two
    // swapped views.
    return {fw::DocTemplate::viewFactory<CLexaraTreeView>(), fw::DocTemplate::viewFactory<CLexaraGridView>(),
            fw::DocTemplate::viewFactory<CLexaraView>(),     fw::DocTemplate::viewFactory<CSourceView>(),
            fw::DocTemplate::viewFactory<CLexaraPreview>(),  fw::DocTemplate::viewFactory<CSchemaView>(),
            fw::DocTemplate::viewFactory<CDTDView>()};
}
