#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace fw {

// Open and save dialogs. Filters come in the classic form "Desc (*.a;*.b)|*.a;*.b|...||".
// An empty answer means the user cancelled.
class FileDialogs
{
public:
    enum class Kind { Open, OpenMany, Save, Folder };
    struct Request
    {
        Kind kind = Kind::Open;
        QString caption;
        QString path;   // start folder or proposed file
        QString filter; // classic form
    };
    using Handler = std::function<QStringList(const Request &)>;

    static QString openFile(const QString &caption, const QString &startPath, const QString &filter);
    static QStringList openFiles(const QString &caption, const QString &startPath, const QString &filter);
    // Asks before replacing an existing file.
    static QString saveFile(const QString &caption, const QString &proposedPath, const QString &filter);
    static QString folder(const QString &caption, const QString &startPath);

    // "Desc (x)|*.a;*.b|Other|*.c||" -> "Desc (*.a *.b);;Other (*.c)"
    static QString toQtFilter(const QString &filter);

    // Replaces the dialogs (FileDialogScript does so in tests); returns the previous handler.
    static Handler setHandler(Handler handler);
};

// Test mode for FileDialogs while it lives: records requests and answers from a script.
// When the script runs out the dialog is cancelled.
class FileDialogScript
{
public:
    explicit FileDialogScript(QStringList answers = {});
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript &) = delete;
    FileDialogScript &operator=(const FileDialogScript &) = delete;

    void add(const QString &answer) { m_answers.append(QStringList{answer}); }
    void addMany(const QStringList &answer) { m_answers.append(answer); }
    QList<FileDialogs::Request> requests() const { return m_requests; }

private:
    QList<QStringList> m_answers;
    QList<FileDialogs::Request> m_requests;
    FileDialogs::Handler m_previous;
};

} // namespace fw
