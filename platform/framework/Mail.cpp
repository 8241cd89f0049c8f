#include "platform/framework/Mail.h"

#include "platform/framework/DesktopHelper.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace fw {

namespace {

Mail::Handler &handler()
{
    static Mail::Handler current;
    return current;
}

Mail::FolderSource &folderSource()
{
    static Mail::FolderSource source;
    return source;
}

} // namespace

bool Mail::sendAttachment(const QString &path)
{
    if (handler())
        return handler()(path);
    return DesktopHelper::start(
        QStringLiteral("xdg-email"), {QStringLiteral("--attach"), path},
        QCoreApplication::translate("fw::Mail", "The mail program could not be started: no mail program is set up "
                                                "on this system."));
}

Mail::Handler Mail::setHandler(Handler newHandler)
{
    return std::exchange(handler(), std::move(newHandler));
}

void Mail::setCopyFolderSource(FolderSource source)
{
    folderSource() = std::move(source);
}

QString Mail::copyFolder()
{
    if (folderSource())
        return folderSource()();
    // Created on first use with owner-only access; the mail program may read the copy
    // long after the command ended, so it stays until the program ends.
    static const std::unique_ptr<QTemporaryDir> privateFolder = std::make_unique<QTemporaryDir>();
    return privateFolder->isValid() ? privateFolder->path() : QString();
}

} // namespace fw
