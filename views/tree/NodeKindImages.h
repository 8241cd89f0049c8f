#pragma once

#include <QIcon>
#include <QList>

// The tree's images by DOM node type: image n shows node type n (1 to 9); image n + 8 is the
// faded look of a cut item of type n, so image 9 serves both the document and a cut element.
QList<QIcon> NodeKindImages();
