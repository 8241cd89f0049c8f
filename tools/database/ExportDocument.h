#pragma once

#include "platform/dom/Dom.h"

#include <QString>
#include <QStringList>

// The XML document the export wizard writes into tables: its DOM, the description of its DTD
// and its companion schema path. Held by shared ownership, so the document's window may close
// while the wizard runs without pulling anything from under it.
struct ExportDocument
{
    dom::DocumentPtr dom;
    dom::DocumentPtr dtdDescription;
    QString schemaPath;
    // The schema that describes the document (the one it names, else its companion schema),
    // which gives the exported columns their types; empty for none.
    QString fieldSchemaPath;

    // A document opened without a DTD description (an import result not yet saved, a file too
    // large for the inference after loading) gets one inferred from its DOM now; false when
    // none can be made.
    bool ensureDescription();

    // The DTD's elements that have content or attributes.
    QStringList contentElementNames() const;
    // The start element and the elements below it within the level budget; false (after
    // "For the selected element, specified levels do not exist.") when there are fewer levels.
    bool multiLevelChildElements(const QString &element, int levels, bool dataOnly, QStringList &names) const;
    // The same without a message: false when there are fewer levels (names then holds them all).
    bool levelsExist(const QString &element, int levels, bool dataOnly, QStringList &names) const;
    QStringList allowedChildElements(const QString &element, bool dataOnly) const;
    QStringList elementAttributes(const QString &element) const;
    // Nearest container first.
    QStringList elementAncestors(const QString &element) const;
};
