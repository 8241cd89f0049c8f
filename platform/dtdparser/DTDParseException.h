#pragma once

#include <QString>
#include <exception>

// Raised by the DTD parser when a DTD cannot be read; the message is ready to show.
class DTDParseException : public std::exception
{
public:
    explicit DTDParseException(QString message, int line = -1, int column = -1)
        : m_message(std::move(message))
        , m_line(line)
        , m_column(column)
    {}

    const QString &getMessage() const noexcept { return m_message; }
    int getLineNumber() const noexcept { return m_line; }
    int getColumn() const noexcept { return m_column; }
    const char *what() const noexcept override { return "DTDParseException"; }

private:
    QString m_message;
    int m_line;
    int m_column;
};
