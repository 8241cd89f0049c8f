/*
 * Runs the commands that judge the document or derive something from it: validation, DTD and
 * schema generation, transformation and database export. Apart from the transformation, they work
 * on the DOM, so when the source view is active its text is parsed into the DOM first, and a text
 * that does not parse ends the command. Generated results are stored in the document before
 * tabTextsChanged is emitted and the tab is activated, so that whoever reacts finds the new
 * content in place.
 */
#include "documents/CLexaraDoc.h"

#include "documents/NamedSchema.h"
#include "documents/UnreadGrammar.h"
#include "documents/ValidatingText.h"
#include "documents/XmlDocumentServices.h"
#include "editor/kit/DataFolder.h"
#include "platform/dom/Progress.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/LongWork.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/WaitCursor.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

namespace {

constexpr int IDS_VALIDATION_SUCCESSFUL = 61463;
constexpr int IDS_DTD_SIZE_LIMIT = 61510;
// Documents opened from bigger files get no generated DTD.
constexpr qint64 kMaxDtdGenerationLength = 100000;

// Valid, or not judged because part of the grammar could not be read (then false).
bool reportValid(const QStringList &unread)
{
    if (!unread.isEmpty()) {
        warnUnreadGrammar(UnreadGrammarAt::Validation, unread);
        return false;
    }
    fw::Prompt::show(IDS_VALIDATION_SUCCESSFUL, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Information);
    return true;
}

// The DOM as it stands, validated against its grammar; false after the parser's message. A copy
// is written and read back: two passes of about the file's length.
bool validateAsItStands(const dom::DocumentPtr &xml, qint64 fileLength, QStringList &unread)
{
    // The lambda ends the progress display and its listener before a message can be shown below.
    const dom::ParseError error = [&] {
        fw::LongWork work(validatingText(), 2 * fileLength);
        const dom::ProgressListener progress(work.callback());
        return xml->validate(&unread);
    }();
    if (error.errorCode == 0)
        return true;
    int line = -1;
    int linePos = -1;
    QString message;
    HVXmlDom::ReportError(error, line, linePos, message);
    // When the report yields no text, the parser's own reason is shown instead.
    fw::Prompt::show(message.isEmpty() ? error.reason : message);
    return false;
}

// The schema file in a new DOM; the parser's message when it does not parse.
dom::DocumentPtr loadSchema(const QString &path, QString &message)
{
    dom::DocumentPtr schema;
    HVXmlDom::CreateDOMDocument(schema);
    int line = -1;
    int linePos = -1;
    HVXmlDom::LoadDocumentSync(schema, path, line, linePos, message);
    // Only a message that came with a position is kept. With line and position both still -1 it is
    // cleared, so an empty message does not prove that the schema has content; TakeNamedSchema
    // tests for a document element instead.
    if (line < 0 && linePos < 0)
        message.clear();
    return schema;
}

} // namespace

bool CLexaraDoc::ValidateDocument()
{
    // A schema that validate() stored wins: TakeNamedSchema does nothing once the document has a
    // schema DOM. It is called after a failed validation as well.
    const bool ran = validate();
    // The schema the document names, which the validation used, shows in the schema tab.
    TakeNamedSchema(pathName());
    return ran;
}

bool CLexaraDoc::validate()
{
    return fw::guarded(
        [&] {
            const bool fromSource = m_nActiveView == SourceViewTab;
            int line = -1;
            int linePos = -1;
            // The first parse leaves validation out. It brings the DOM up to the typed text, so
            // that the DOCTYPE and schema name looked up below are those of the text and not of an
            // older DOM.
            if (fromSource && !ParseSourceText(line, linePos, false))
                return false;
            if (m_spDom->doctype()) {
                // The tree's edits stay: the DOM itself is validated when it is the current copy.
                QStringList unread;
                if (fromSource) {
                    // Parsed a second time, now validating, since the parse above checked only the
                    // syntax.
                    if (!ParseSourceText(line, linePos, true))
                        return false;
                    unread = m_spDom->unreadGrammar();
                } else {
                    if (m_pWindow)
                        m_pWindow->CommitNodeChanges();
                    if (!validateAsItStands(m_spDom, m_nFileLength, unread))
                        return false;
                }
                return reportValid(unread);
            }
            QString schemaName = m_strSchemaName;
            QString schemaFile;
            QString startFolder;
            // A schema name the document already holds goes before one read from the DOM, and only
            // then is its file proposed. A file without a folder part makes the question start in
            // the document's folder.
            if (!m_strSchemaName.isEmpty()) {
                schemaFile = m_strSchemaFile;
                startFolder = HVUtil::GetFileDirfromFilePath(m_strSchemaFile);
                if (startFolder.isEmpty())
                    startFolder = GetDocumentFolder();
            } else {
                HVXmlDom::getSchemaName(m_spDom, schemaName);
            }
            if (!schemaName.isEmpty()) {
                if (!XmlDocumentServices::instance().AskValidationSchema(schemaName, schemaFile, startFolder))
                    return false;
                // Checked again after the question: if name or file is empty, no schema is loaded
                // and validation goes on with what the document itself names.
                if (!schemaName.isEmpty() && !schemaFile.isEmpty()) {
                    m_strSchemaFile = schemaFile;
                    m_strSchemaName = schemaName;
                    QString message;
                    dom::DocumentPtr schema = loadSchema(schemaFile, message);
                    if (!message.isEmpty())
                        fw::Prompt::show(message);
                    // A negative result ends the validation before the schema DOM is replaced, so
                    // the schema tab keeps what it had; the name and file chosen are remembered
                    // all the same.
                    if (HVXmlDom::validateUsingSchema(m_spDom, m_strSchemaName, schema) < 0)
                        return false;
                    m_bSchemaChanged = true;
                    m_spSchemaDom = schema;
                    emit tabTextsChanged();
                }
            }
            if (!fromSource) {
                if (m_pWindow)
                    m_pWindow->CommitNodeChanges();
                QStringList unread;
                // The success message is reached only when the first call found no error;
                // otherwise the parser's message has been shown already.
                return validateAsItStands(m_spDom, m_nFileLength, unread) && reportValid(unread);
            }
            if (!ParseSourceText(line, linePos, true)) {
                if (m_pWindow)
                    m_pWindow->GoToErrorLine(line, linePos);
                return false;
            }
            return reportValid(m_spDom->unreadGrammar());
        },
        false);
}

bool CLexaraDoc::syncSourceIntoDom()
{
    // With another view active the DOM is the current copy and there is nothing to parse.
    if (m_nActiveView != SourceViewTab)
        return true;
    int line = -1;
    int linePos = -1;
    // With validation on load switched on, a well-formed but invalid text fails here too, and
    // nothing is generated from it.
    if (CheckWellFormed(currentPreferences().m_bValidateOnLoad, line, linePos))
        return true;
    if (m_pWindow)
        m_pWindow->GoToErrorLine(line, linePos);
    return false;
}

void CLexaraDoc::OnGenerateDtd()
{
    fw::guarded([&] {
        // Measured by the file's length when it was last opened or reloaded, not by the text as
        // edited since: 100000 bytes pass, 100001 are refused.
        if (m_nFileLength > kMaxDtdGenerationLength) {
            fw::Prompt::show(IDS_DTD_SIZE_LIMIT);
            return;
        }
        // The DTD describes the text as typed, not a DOM the typing has left behind.
        if (!syncSourceIntoDom())
            return;
        dom::DocumentPtr description;
        QString text;
        if (!XmlDocumentServices::instance().GenerateDtd(m_spDom, description, text, false))
            return;
        m_dtdSources.setDtdDom(description);
        m_strDtdText = text;
        // Marks the text as waiting for the DTD tab. InferDtd stores the same pair without this
        // mark, so an inferred DTD is not announced as a generated one.
        m_bDtdTextPending = true;
        updateAllViews(nullptr);
        emit tabTextsChanged();
        activateTab(DTDViewTab);
    });
}

void CLexaraDoc::OnGenerateSchema()
{
    fw::guarded([&] {
        fw::WaitCursor wait;
        if (!syncSourceIntoDom())
            return;
        updateAllViews(nullptr);
        // Without a window there is no tab to show the result, so the schema is not generated.
        if (!m_pWindow)
            return;
        GenerateSchemaDom();
        activateTab(SchemaViewTab);
    });
}

void CLexaraDoc::GenerateSchemaDom()
{
    fw::guarded([&] {
        // The old schema is dropped before the new one is made. If generation fails, or the
        // preference is neither 0 nor 1, the document has no schema DOM afterwards, and the tabs
        // are still told so that they do not go on showing the old one.
        if (m_spSchemaDom) {
            HVXmlDom::releaseDOM(m_spSchemaDom);
            m_spSchemaDom = dom::DocumentPtr();
        }
        const int kind = currentPreferences().m_nDefaultSchema;
        dom::DocumentPtr schema;
        if ((kind == 0 || kind == 1) && XmlDocumentServices::instance().GenerateSchema(m_spDom, kind, schema))
            m_spSchemaDom = schema;
        m_bSchemaChanged = true;
        emit tabTextsChanged();
    });
}

void CLexaraDoc::TakeNamedSchema(const QString &documentPath)
{
    if (m_spSchemaDom)
        return;
    // Quietly: validation has told the user what is wrong with the schema, if anything.
    try {
        const QString path = namedSchemaPath(m_spDom, documentPath);
        if (path.isEmpty())
            return;
        QString message;
        // The message is not shown; a schema without a document element is simply not taken.
        const dom::DocumentPtr schema = loadSchema(path, message);
        if (!schema->documentElement())
            return;
        // Shown, not replaced: nothing of it is unsaved, and Save asks where to write it.
        m_spSchemaDom = schema;
        emit tabTextsChanged();
    } catch (const HVXException &) {
    } catch (const dom::ComError &) {
    }
}

void CLexaraDoc::OnTransform()
{
    XmlDocumentServices::instance().ShowTransform(*this, tc::dataFolder() + QStringLiteral("/Samples/defaultss.xsl"),
                                                  GetHtmlPath(), pathName());
}

void CLexaraDoc::OnExportToDatabase()
{
    fw::guarded([&] {
        if (m_nActiveView == SourceViewTab) {
            int line = -1;
            int linePos = -1;
            // Parsed without validation whatever the preference says: the export needs a DOM that
            // matches the text, not a valid one.
            if (!ParseSourceText(line, linePos, false))
                return;
        }
        XmlDocumentServices::instance().RunDatabaseExport(*this);
    });
}
