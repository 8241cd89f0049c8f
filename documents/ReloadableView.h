#pragma once

// What a document asks of a view that shows its file's text: read the file again (another
// window saved it). Documents know their views only through interfaces such as this one,
// declared with the documents; the views implement them.
class ReloadableView
{
public:
    virtual ~ReloadableView() = default;

    // False when the view kept its unsaved changes.
    virtual bool ReloadFromFile() = 0;
};
