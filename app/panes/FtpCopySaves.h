#pragma once

#include <QString>

namespace fw {
class Document;
}

// A document opened from an FTP site is a local copy: Save writes this computer's copy and
// sends nothing. So that nobody takes a save for an upload, every save of the copy says so in
// the status bar, and the first one also in a message naming the copy and the command that
// sends it to the server.
namespace FtpCopySaves {

void tellWhereSavesGo(fw::Document &document, const QString &localPath, const QString &fileName);

// The texts, for the first save and for the status bar.
QString messageText(const QString &localPath, const QString &fileName);
QString statusText(const QString &fileName);

} // namespace FtpCopySaves
