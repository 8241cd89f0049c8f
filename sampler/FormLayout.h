#pragma once

#include <QRect>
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

QRect pixels(const QRect &twips);

// The form's caption and its client area in twips.
QString formCaption();
QRect formArea();

const std::vector<ControlPlacement> &formControls();

} // namespace sampler
