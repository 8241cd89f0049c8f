#pragma once

#include "platform/db/RecordSet.h"
#include "platform/db/ValueText.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Progress.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/PrivateUserFolders.h"
#include "tools/wizard/ImportOutput.h"
#include "xmlutil/dom/ExceptionText.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

// What the wizard tests need around them: private user folders and settings, and the
// toolkit's exception texts for the messages the pages show.
struct WizardSurroundings
{
    WizardSurroundings() { fw::addExceptionTranslator(toolkitExceptionText); }
    PrivateUserFolders folders;
    IsolatedSettings settings;
};

// Answers the progress dialogs while it lives: goes on for the given number of reports, then
// cancels (never, when negative); keeps each report as "label done/total".
class ProgressScript
{
public:
    explicit ProgressScript(int cancelAt = -1)
        : m_previous(fw::Progress::setHandler([this, cancelAt](const QString &label, qint64 done, qint64 total) {
            m_reports.append(QStringLiteral("%1 %2/%3").arg(label).arg(done).arg(total));
            return cancelAt < 0 || m_reports.size() < cancelAt;
        }))
    {}
    ~ProgressScript() { fw::Progress::setHandler(m_previous); }
    ProgressScript(const ProgressScript &) = delete;
    ProgressScript &operator=(const ProgressScript &) = delete;
    QStringList reports() const { return m_reports; }

private:
    QStringList m_reports;
    fw::Progress::Handler m_previous;
};

// Stands in for the main frame: keeps every document a wizard opens, with its path.
class OpenedDocuments
{
public:
    ImportOutput output(const QString &projectFolder = QStringLiteral("/project"))
    {
        return {[this](const dom::DocumentPtr &document, const QString &path) { m_opened.append({path, document}); },
                projectFolder};
    }
    QStringList paths() const
    {
        QStringList result;
        for (const auto &[path, document] : m_opened)
            result.append(path);
        return result;
    }
    dom::DocumentPtr document(int index) const { return m_opened.value(index).second; }

private:
    QList<QPair<QString, dom::DocumentPtr>> m_opened;
};

inline void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The rows of a record set as "a|b|c" lines in lexical form ("~" for null), from the first.
inline QStringList rowsOf(db::RecordSet &records)
{
    QStringList rows;
    for (records.moveFirst(); !records.isEOF(); records.moveNext()) {
        QStringList cells;
        for (int f = 0; f < records.fieldCount(); ++f)
            cells.append(records.value(f).isNull() ? QStringLiteral("~") : db::lexicalText(records.value(f)));
        rows.append(cells.join(u'|'));
    }
    records.moveFirst();
    return rows;
}

// The rows of generated XML, element-or-attribute mapping alike: per record element, the text of
// each named field (its child element's text, else its attribute), "~" when it has none.
inline QStringList rowsOf(const dom::DocumentPtr &xml, const QString &recordName, const QStringList &fields)
{
    QStringList rows;
    const dom::NodeListPtr records = xml->getElementsByTagName(recordName);
    for (long r = 0; r < records->length(); ++r) {
        const dom::ElementPtr record{records->item(r)};
        QStringList cells;
        for (const QString &field : fields) {
            const dom::NodePtr child = record->selectSingleNode(field);
            if (child)
                cells.append(child->text());
            else if (record->getAttributeNode(field))
                cells.append(record->getAttribute(field));
            else
                cells.append(QStringLiteral("~"));
        }
        rows.append(cells.join(u'|'));
    }
    return rows;
}
