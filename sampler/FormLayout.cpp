/*
 * Holds the window's drawing as data in twips, with the arithmetic that turns it into pixels. The
 * form code first measures its buttons, passes needed and drawn sizes to scaleToFit, and then uses
 * that one factor in pixels for the controls and the form area alike, which keeps their
 * proportions.
 */
#include "sampler/FormLayout.h"

#include <algorithm>

namespace sampler {

// Rounds each measure by itself: at scale 1, {120, 120, 2175, 372} becomes 8, 8, 145 and 25, the
// last from 24.8.
QRect pixels(const QRect &twips, double scale)
{
    const auto measure = [scale](int value) { return qRound(value * scale / TwipsPerPixel); };
    return {measure(twips.x()), measure(twips.y()), measure(twips.width()), measure(twips.height())};
}

// A button drawn 2175 twips wide has 145 pixels; if it needs 160, the ratio is 160 * 15 / 2175,
// about 1.10, and the whole form grows by that. A drawn size of zero counts as 1.0, which avoids a
// division by zero, and an empty list gives 1.0.
double scaleToFit(const std::vector<ButtonFit> &buttons)
{
    const auto ratio = [](int needed, int drawn) { return drawn > 0 ? double(needed) * TwipsPerPixel / drawn : 1.0; };
    double scale = 1.0;
    for (const ButtonFit &button : buttons)
        scale = std::max({scale, ratio(button.needed.width(), button.drawn.width()),
                          ratio(button.needed.height(), button.drawn.height())});
    return scale;
}

QString formCaption()
{
    return QStringLiteral("Lexara Pro Client - Automation Sample");
}

// At scale 1 this is 416 by 522 pixels.
QRect formArea()
{
    return {0, 0, 6240, 7830};
}

// Order and names matter to the form code: a frame precedes the controls that name it, and each
// button's name is a key in the click map. Dir1 at {120, 360} inside Frame1 at {120, 600} lands at
// {240, 960} on the form. Buttons name no frame, so their places count from the form even where
// they lie over one.
const std::vector<ControlPlacement> &formControls()
{
    using K = ControlKind;
    // clang-format off
    static const std::vector<ControlPlacement> controls = {
        {"VisibleBtn",   K::Button,     QStringLiteral("Show/Hide Lexara Pro"), {120, 120, 2175, 372},   2},
        {"Maximize",     K::Button,     QStringLiteral("Show Full Screen"),     {2640, 120, 1455, 372},  12},
        {"Restore",      K::Button,     QStringLiteral("Restore App Size."),    {4320, 120, 1455, 372},  15},
        {"Frame1",       K::Frame,      QStringLiteral("Project Folder"),       {120, 600, 5895, 3015},  5},
        {"Dir1",         K::FolderList, QString(),                              {120, 360, 3975, 2340},  9, "Frame1"},
        {"ChangeFolder", K::Button,     QStringLiteral("Change Folder"),        {4320, 960, 1335, 372},  0},
        {"Frame3",       K::Frame,      QStringLiteral("Documents"),            {120, 3840, 5895, 1815}, 11},
        {"File1",        K::FileList,   QStringLiteral("*.xml"),                {1800, 240, 2895, 870},  16, "Frame3"},
        {"CreateXML",    K::Button,     QStringLiteral("Create New XML"),       {240, 4080, 1575, 375},  10},
        {"OpenBtn",      K::Button,     QStringLiteral("Open"),                 {4920, 4200, 855, 372},  3},
        {"MaximizeDoc",  K::Button,     QStringLiteral("Maximize Active Doc."), {240, 5160, 1692, 372},  13},
        {"RestoreDoc",   K::Button,     QStringLiteral("Restore Active Doc."),  {2160, 5160, 1692, 372}, 14},
        {"CloseBtn",     K::Button,     QStringLiteral("Close Active Doc."),    {4080, 5160, 1692, 372}, 1},
        {"Frame2",       K::Frame,      QStringLiteral("Import"),               {120, 5880, 5895, 1695}, 6},
        {"Label1",       K::Label,      QStringLiteral("Select MDB File"),      {2640, 240, 1455, 255},  18, "Frame2"},
        // Access files here are SQLite databases, under whichever name they came.
        {"DBList",       K::FileList,   QStringLiteral("*.mdb;*.db;*.sqlite"),  {2640, 480, 1935, 1065}, 17, "Frame2"},
        {"ImportText",   K::Button,     QStringLiteral("Import Text"),          {360, 6120, 1095, 375},  4},
        {"ImportExcel",  K::Button,     QStringLiteral("Import Excel"),         {1560, 6120, 1095, 375}, 8},
        {"ImportDB",     K::Button,     QStringLiteral("Import DB"),            {4800, 6120, 1095, 375}, 7},
    };
    // clang-format on
    return controls;
}

} // namespace sampler
