#pragma once

#include "platform/dom/Dom.h"

#include <QString>
#include <functional>

// Where the import wizards put what they generate: the shell opens each document in a new,
// modified window under the given path (nothing is written to disk) and names the project
// folder the paths are made in.
struct ImportOutput
{
    std::function<void(const dom::DocumentPtr &document, const QString &path)> open;
    QString projectFolder;
};
