#pragma once

#include <QString>
#include <exception>

// Raised by the DTD parser when a DTD cannot be read. The message is ready to show and already
// names the file and the position; line, column and file are also kept apart for callers that
// place a cursor.
class DTDParseException : public std::exception
{
public:
    explicit DTDParseException(QString message, int line = -1, int column = -1, QString file = QString())
        : m_message(std::move(message))
        , m_line(line)
        , m_column(column)
        , m_file(std::move(file))
    {}

    const QString &getMessage() const noexcept { return m_message; }
    int getLineNumber() const noexcept { return m_line; }
    int getColumn() const noexcept { return m_column; }
    const QString &getFile() const noexcept { return m_file; }
    const char *what() const noexcept override { return "DTDParseException"; }

private:
    QString m_message;
    int m_line;
    int m_column;
    QString m_file;
};
