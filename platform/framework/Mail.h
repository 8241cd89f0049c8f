#pragma once

#include <QString>
#include <functional>

namespace fw {

// A new message in the desktop's mail program with one file attached (xdg-email).
class Mail
{
public:
    using Handler = std::function<bool(const QString &attachment)>;
    using FolderSource = std::function<QString()>;

    // False when the mail program could not be started. When xdg-email starts but finds no
    // mail program, the user is told once it ends.
    static bool sendAttachment(const QString &path);

    // Replaces the mail program (tests); returns the previous handler. Empty restores it.
    static Handler setHandler(Handler handler);

    // Where copies of unsaved documents are written before they are attached: the folder the
    // source gives (the program's private temporary folder), asked each time. Without a
    // source, a private folder of this process, removed at exit.
    static void setCopyFolderSource(FolderSource source);
    // Empty when there is no usable folder.
    static QString copyFolder();
};

} // namespace fw
