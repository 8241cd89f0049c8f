/*
 * Answers requests for files and folders with paths, from a Qt dialog or from a handler that
 * stands in for it. The public calls build a Request and hand it to ask, which chooses the source
 * and reduces a cancel to an empty list. The handler is a single shared slot that FileDialogScript
 * fills and later restores, so nested scripts must end in reverse order.
 */
#include "platform/framework/FileDialogs.h"

#include "platform/framework/DialogParent.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace fw {

namespace {

FileDialogs::Handler &handler()
{
    // Built on first use; an empty handler means the real dialogs are shown.
    static FileDialogs::Handler current;
    return current;
}

// The first pattern's extension is added to a name typed without one.
QString saveWithDefaultSuffix(QWidget *parent, const FileDialogs::Request &request, const QString &filter)
{
    // From "XML Files (*.xml *.xsd)" this captures "xml", so a typed "data" becomes "data.xml". A
    // filter with nothing but *.* has no match, and the empty suffix adds nothing.
    static const QRegularExpression firstExtension(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    QFileDialog dialog(parent, request.caption, request.path, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(firstExtension.match(filter).captured(1));
    if (!request.path.isEmpty())
        dialog.selectFile(request.path);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QStringList showDialog(const FileDialogs::Request &request)
{
    QWidget *parent = dialogParent();
    const QString filter = FileDialogs::toQtFilter(request.filter);
    switch (request.kind) {
    case FileDialogs::Kind::Open: return {QFileDialog::getOpenFileName(parent, request.caption, request.path, filter)};
    case FileDialogs::Kind::OpenMany:
        return QFileDialog::getOpenFileNames(parent, request.caption, request.path, filter);
    case FileDialogs::Kind::Save: return {saveWithDefaultSuffix(parent, request, filter)};
    case FileDialogs::Kind::Folder: return {QFileDialog::getExistingDirectory(parent, request.caption, request.path)};
    }
    return {};
}

QStringList ask(const FileDialogs::Request &request)
{
    QStringList answer = handler() ? handler()(request) : showDialog(request);
    // A cancelled single-file dialog yields a list with one empty string. Removing it makes a
    // cancel look the same for each kind of dialog and for scripted answers.
    answer.removeAll(QString());
    return answer;
}

QString single(const QStringList &answer)
{
    return answer.isEmpty() ? QString() : answer.first();
}

} // namespace

QString FileDialogs::openFile(const QString &caption, const QString &startPath, const QString &filter)
{
    return single(ask({Kind::Open, caption, startPath, filter}));
}

QStringList FileDialogs::openFiles(const QString &caption, const QString &startPath, const QString &filter)
{
    return ask({Kind::OpenMany, caption, startPath, filter});
}

QString FileDialogs::saveFile(const QString &caption, const QString &proposedPath, const QString &filter)
{
    return single(ask({Kind::Save, caption, proposedPath, filter}));
}

QString FileDialogs::folder(const QString &caption, const QString &startPath)
{
    return single(ask({Kind::Folder, caption, startPath, QString()}));
}

QString FileDialogs::toQtFilter(const QString &filter)
{
    // Qt reads the patterns from the last parenthesised group, so the description's own
    // parentheses are replaced by the patterns of the entry.
    static const QRegularExpression trailingGroup(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    // Parts are read in pairs of description and patterns. "XML|*.xml||" splits into "XML",
    // "*.xml" and two empty parts, and the empty pair ends the loop.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (description.isEmpty() || patterns.isEmpty())
            break;
        QString label = description;
        // Only a group at the very end is cut: "Desc (*.a;*.b)" becomes "Desc" and then "Desc (*.a
        // *.b)", while "Text (old) files" keeps its parentheses.
        label.remove(trailingGroup);
        entries.append(label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

FileDialogs::Handler FileDialogs::setHandler(Handler newHandler)
{
    // The old handler is handed back so that the caller can restore it later.
    return std::exchange(handler(), std::move(newHandler));
}

FileDialogScript::FileDialogScript(QStringList answers)
{
    for (const QString &answer : answers)
        add(answer);
    // The handler captures this, so it must be taken out before the script object goes, and a
    // copied object would not be the one that records.
    m_previous = FileDialogs::setHandler([this](const FileDialogs::Request &request) {
        m_requests.append(request);
        return m_answers.isEmpty() ? QStringList() : m_answers.takeFirst();
    });
}

FileDialogScript::~FileDialogScript()
{
    FileDialogs::setHandler(std::move(m_previous));
}

} // namespace fw
