/*
 * Keeps one replaceable callback for the whole program and calls it anew for each path request.
 */
#include "views/preview/PreviewFolder.h"

namespace {

PreviewFolder::Source &source()
{
    static PreviewFolder::Source folder;
    return folder;
}

} // namespace

void PreviewFolder::setSource(Source folder)
{
    source() = std::move(folder);
}

QString PreviewFolder::path()
{
    return source() ? source()() : QString();
}
