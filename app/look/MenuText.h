#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// A menu caption is the label with its "&" mnemonic marker, then, after a tab, the shortcut.
namespace look {

// The part before the first tab (the whole caption without one).
QString captionLabel(const QString &caption);
// The part after the first tab; empty without one.
QString captionShortcut(const QString &caption);
// The label as shown: "&&" is one literal "&", any other "&" only marks the next character.
QString shownLabel(const QString &label);
// The character marked by "&" (in upper case), or a null character.
QChar mnemonicOf(const QString &label);
// The first caption, by position, whose label marks the typed character (case ignored); -1
// when none does.
int findMnemonic(const QStringList &captions, QChar typed);

} // namespace look
