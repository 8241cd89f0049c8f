#pragma once

#include <QString>
#include <functional>

namespace fw {

// A new message in the desktop's mail program with one file attached (xdg-email).
class Mail
{
public:
    using Handler = std::function<bool(const QString &attachment)>;

    // False when the mail program could not be started.
    static bool sendAttachment(const QString &path);

    // Replaces the mail program (tests); returns the previous handler. Empty restores it.
    static Handler setHandler(Handler handler);

    // Where copies of unsaved documents are written before they are attached. Default: a
    // private folder of this process, removed at exit.
    static void setCopyFolder(const QString &folder);
    static QString copyFolder();
};

} // namespace fw
