#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

// The sample's one window as a table: each control with its kind, caption or file pattern,
// place and tab index. Places are in twips (15 to a pixel on a 96-dpi screen), relative to the
// form or, for the lists and the label, to the frame that holds them.
namespace sampler {

enum class ControlKind { Button, Frame, FolderList, FileList, Label };

struct ControlPlacement
{
    const char *name;
    ControlKind kind;
    QString caption; // the file pattern of a file list
    QRect twips;
    int tabIndex;
    const char *frame = nullptr; // the frame that holds the control; none: the form
};

inline constexpr int TwipsPerPixel = 15;

// The place in pixels, every measure grown by the scale.
QRect pixels(const QRect &twips, double scale = 1.0);
// The one factor by which the whole form grows so that each button fits what it shows (the
// form was drawn for a smaller font than a desktop's): the largest of needed / drawn, at least 1.
struct ButtonFit
{
    QSize needed; // pixels
    QSize drawn;  // twips
};
double scaleToFit(const std::vector<ButtonFit> &buttons);

// The form's caption and its client area in twips.
QString formCaption();
QRect formArea();

const std::vector<ControlPlacement> &formControls();

} // namespace sampler
