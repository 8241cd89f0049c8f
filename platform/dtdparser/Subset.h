#pragma once

namespace dtd {

// Where the text a parse starts with stands: a DTD file (an external subset), or a document's
// internal subset, where parameter-entity references may stand only between declarations and
// conditional sections are not allowed.
enum class Subset { External, Internal };

} // namespace dtd
