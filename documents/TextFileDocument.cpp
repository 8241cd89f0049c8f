/*
 * Saves a plain text document, skipping a write that would change nothing, and calls a hook for
 * subclasses after a successful write.
 */
#include "documents/TextFileDocument.h"

#include <QFileInfo>

namespace {

QFont courier()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

TextFileDocument::TextFileDocument(QObject *parent) : tc::TextDocument(parent), m_logFont(courier()) {}

bool TextFileDocument::onSaveDocument(const QString &path)
{
    const QFileInfo target(path);
    // The skipped write counts as success, but onSaved() is not called for it.
    if (!isModified() && target.absoluteFilePath() == pathName() && target.exists())
        return true;
    if (!tc::TextDocument::onSaveDocument(target.absoluteFilePath()))
        return false;
    onSaved(target.absoluteFilePath());
    return true;
}

void TextFileDocument::onSaved(const QString &) {}
