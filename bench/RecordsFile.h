#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The benches' large document: record-like elements with attributes, text and escaped
// characters, written until the file reaches the size.
namespace bench {

inline void generateRecords(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray chunk;
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<records>\n");
    for (qint64 id = 1; file.size() < bytes; ++id) {
        // clang-format off
        chunk += "  <record id=\"" + QByteArray::number(id) + "\" type=\"customer\">\n"
                 "    <name>Customer " + QByteArray::number(id) + "</name>\n"
                 "    <email>user" + QByteArray::number(id) + "@example.com</email>\n"
                 "    <amount currency=\"EUR\">" + QByteArray::number(id % 100000) + ".50</amount>\n"
                 "    <note>Ordered &amp; paid; see &lt;invoice&gt;</note>\n"
                 "  </record>\n";
        // clang-format on
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    file.write("</records>\n");
}

} // namespace bench
