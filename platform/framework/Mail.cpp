#include "platform/framework/Mail.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace fw {

namespace {

Mail::Handler &handler()
{
    static Mail::Handler current;
    return current;
}

QString &chosenCopyFolder()
{
    static QString folder;
    return folder;
}

} // namespace

bool Mail::sendAttachment(const QString &path)
{
    if (handler())
        return handler()(path);
    // An argument list, never a shell: the path may hold any character.
    return QProcess::startDetached(QStringLiteral("xdg-email"), {QStringLiteral("--attach"), path});
}

Mail::Handler Mail::setHandler(Handler newHandler)
{
    return std::exchange(handler(), std::move(newHandler));
}

void Mail::setCopyFolder(const QString &folder)
{
    chosenCopyFolder() = folder;
}

QString Mail::copyFolder()
{
    if (!chosenCopyFolder().isEmpty())
        return chosenCopyFolder();
    // Created on first use with owner-only access; the mail program may read the copy
    // long after the command ended, so it stays until the program ends.
    static const std::unique_ptr<QTemporaryDir> privateFolder = std::make_unique<QTemporaryDir>();
    return privateFolder->isValid() ? privateFolder->path() : QString();
}

} // namespace fw
