/*
 * Listens to a document's saved signal and tells the user that the save reached the local copy
 * only. Each save of that copy sets the status text; the first also opens a message. The flag for
 * the first save belongs to one call of tellWhereSavesGo, so each document connected has its own.
 */
#include "app/panes/FtpCopySaves.h"

#include "platform/framework/Document.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StatusText.h"

#include <QFileInfo>
#include <QObject>

#include <memory>

namespace FtpCopySaves {

QString messageText(const QString &localPath, const QString &fileName)
{
    // Both values go in with one call, so a "%2" within a file name is not taken for a
    // placeholder.
    return QObject::tr("%1 was saved on this computer only, in %2.\nThe FTP server still has the earlier version: "
                       "to send this one, right-click %1 in the FTP pane and choose \"Save As Local File\".")
        .arg(fileName, localPath);
}

QString statusText(const QString &fileName)
{
    return QObject::tr("%1 saved on this computer only; \"Save As Local File\" in the FTP pane sends it to the server")
        .arg(fileName);
}

void tellWhereSavesGo(fw::Document &document, const QString &localPath, const QString &fileName)
{
    // Both sides are compared as absolute paths, so a relative spelling of the same file still
    // matches.
    const QString copy = QFileInfo(localPath).absoluteFilePath();
    // Shared, so that copies of the lambda see the same flag.
    auto told = std::make_shared<bool>(false);
    // With the document as context too, the connection ends with it.
    QObject::connect(&document, &fw::Document::saved, &document, [copy, fileName, told](const QString &path) {
        // Saved elsewhere with Save As: the user chose where it went.
        if (QFileInfo(path).absoluteFilePath() != copy)
            return;
        fw::StatusText::show(statusText(fileName));
        // The flag is set before the message opens, so a save made meanwhile does not bring up a
        // second one.
        if (!std::exchange(*told, true))
            fw::Prompt::show(messageText(copy, fileName), fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Information);
    });
}

} // namespace FtpCopySaves
