#pragma once

namespace fw {
class DocManager;
class DocTemplate;
} // namespace fw

// Resource ids of the text document kinds (document strings and window icon).
constexpr int IDR_CSSTYPE = 133;
constexpr int IDR_DTDTYPE = 134;

// The template of one text document kind (IDR_CSSTYPE or IDR_DTDTYPE); null for another id.
fw::DocTemplate* createTextDocTemplate(int resourceId);

// Adds the CSS template, then the DTD template; the application calls it after adding the
// XML document's template, which stays the first one.
void registerTextDocTemplates(fw::DocManager& manager);
