// Saves a file of the given size through FileSave and ends: the test runs it under a file-size
// limit, where the system stops it in the middle of the write.
#include "platform/files/FileSave.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvery"));
    QCoreApplication::setApplicationName(QStringLiteral("Lexara"));
    if (argc != 3)
        return 2;
    files::FileSave save(QString::fromLocal8Bit(argv[1]));
    const QByteArray text(QByteArray(argv[2]).toLongLong(), 'n');
    return save.open() && save.write(text) && save.commit() ? 0 : 1;
}
