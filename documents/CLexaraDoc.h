#pragma once

#include "documents/CLexaraTextBuffer.h"
#include "documents/DocumentDtdSources.h"
#include "documents/TextBufferOwner.h"
#include "documents/XmlDocKind.h"
#include "documents/XmlDocumentWindow.h"
#include "editor/document/TextDocument.h"
#include "platform/dom/Dom.h"

#include <QString>
#include <memory>

namespace dtd {
class DTDDocument;
}

// An XML, XSD, XDR or XSL/XSLT file, kept both as a DOM and as the source text (the document's
// own text buffer). Which copy is current follows the tab activated last: after the source
// view the text, after any other view the DOM. Besides it the DTD and schema tabs' texts, the
// DTD and schema documents derived from it, and the window that shows it.
//
// The document counts as modified while its own content, the DTD tab's text or the schema
// tab's text is: saving one of them never clears another's change.
class CLexaraDoc : public tc::TextDocument, public TextBufferOwner
{
    Q_OBJECT
public:
    explicit CLexaraDoc(QObject *parent = nullptr);
    ~CLexaraDoc() override;

    // The window shows the document while it lives; it tells the document when it goes.
    void SetWindow(XmlDocumentWindow *window) { m_pWindow = window; }
    XmlDocumentWindow *GetWindow() const { return m_pWindow; }

    // Modified state and title marker.
    void setModifiedFlag(bool modified = true) override;
    void OnTextBufferModified(CLexaraTextBuffer &buffer, bool modified) override;
    bool IsOwnContentModified() const { return m_bOwnContentModified; }

    void deleteContents() override;
    void InitTabBuffers();
    CLexaraTextBuffer &GetDtdBuffer() { return m_dtdBuffer; }
    CLexaraTextBuffer &GetSchemaBuffer() { return m_schemaBuffer; }

    // Opening, loading, reload and closing.
    bool onNewDocument() override;
    qint64 memoryToOpen(qint64 fileBytes) const override;
    bool onOpenDocument(const QString &path) override;
    bool doReload() override;
    bool saveModified() override;
    bool queryClose() override;
    // The schema and DTD tabs ask about their unsaved texts; false when one was cancelled.
    bool QueryCloseTabs();
    long LoadXml(const QString &path);
    // Once the window shows the opened document: when the tree refused it, the source view comes
    // to the front at the error.
    void ShowLoadErrorInSource();
    void InferDtd();
    void SetDocumentKindFromPath(const QString &path);
    void SetDocumentKind(int kind);
    int GetDocKind() const { return m_nDocKind; }

    // Saving.
    bool onSaveDocument(const QString &path) override;
    bool doFileSave() override;
    void OnFileSave();
    void SaveForSaveAll();
    void OnFileSaveAs();
    bool SaveXml(const QString &path);
    QString GetRootElementName() const;

    // The source text, emptying, companion paths.
    bool ParseSourceText(int &line, int &linePos, bool validate);
    // Leaving the source view: parses the text into the DOM when it changed since the DOM
    // was last written into it; an empty text has nothing to parse.
    bool CheckWellFormed(bool validate, int &line, int &linePos);
    void ClearDocument();
    bool RemoveAllNodes();
    QString GetDocumentFolder() const;
    QString GetDtdPath() const;
    // Where the DTD's text is read: the XML catalogs' local copy of the DTD the DOCTYPE names,
    // else GetDtdPath (an address stays an address).
    QString GetDtdSourcePath() const;
    QString GetSchemaPath() const;
    QString GetHtmlPath() const;

    // Commands.
    bool ValidateDocument();
    // The schema the document element's xsi hints name (the one validation uses, relative
    // names resolved against the document's path) becomes the schema DOM when the document
    // has none, so the schema tab shows it.
    void TakeNamedSchema(const QString &documentPath);
    void OnGenerateDtd();
    void OnGenerateSchema();
    void GenerateSchemaDom();
    void OnTransform();
    void OnExportToDatabase();

    // Content of new documents.
    void NewEmptyXml();
    void NewXsdSchema();
    void NewXdrSchema();
    void NewXsltStylesheet();
    bool LoadTemplateFile(const QString &path);
    // Takes over the parsed DTD object.
    void InitFromDtd(const QString &dtdPath, const dom::DocumentPtr &xml, std::unique_ptr<dtd::DTDDocument> dtd);
    void InitFromXsd(const QString &xsdPath, const QString &root = QString());
    // Shows a DOM loaded elsewhere (a web address) under the title, with its DTD inferred.
    void InitFromDom(const dom::DocumentPtr &xml, const QString &title);
    // The document is emptied and shows the DOM instead, not marked modified.
    void TakeDom(const dom::DocumentPtr &dom);

    // Accessors.
    dom::DocumentPtr GetDom() const { return m_spDom; }
    void SetContentChanged(bool changed) { m_bContentChanged = changed; }
    bool IsContentChanged() const { return m_bContentChanged; }
    void SetSourceLoaded(bool loaded) { m_bSourceLoaded = loaded; }
    bool IsSourceLoaded() const { return m_bSourceLoaded; }
    QString GetGeneratedDtdText() const { return m_strDtdText; }
    bool IsGeneratedDtdPending() const { return m_bDtdTextPending; }
    void SetGeneratedDtdPending(bool pending) { m_bDtdTextPending = pending; }
    bool IsSchemaChanged() const { return m_bSchemaChanged; }
    void SetSchemaChanged(bool changed) { m_bSchemaChanged = changed; }
    void SetSchemaDom(const dom::DocumentPtr &schema) { m_spSchemaDom = schema; }
    dom::DocumentPtr GetSchemaDom(bool generateWhenMissing);
    // The DTD sources: the parsed DTD of a document made from a DTD file, and the DTD
    // description document of an inferred or generated DTD; what they allow, and the menu model.
    const dtd::DTDDocument *GetDtdDocument() const { return m_dtdSources.dtdDocument(); }
    dom::DocumentPtr GetDtdDom() const { return m_dtdSources.GetDtdDom(); }
    void GetElementAncestors(const QString &element, QStringList &names) const
    {
        m_dtdSources.GetElementAncestors(element, names);
    }
    void GetAllowedChildElements(const QString &element, bool dataOnly, QStringList &names) const
    {
        m_dtdSources.GetAllowedChildElements(element, dataOnly, names);
    }
    void GetChildElementsFromDtdDocument(const QString &element, QStringList &names) const
    {
        m_dtdSources.GetChildElementsFromDtdDocument(element, names);
    }
    void GetChildElementsFromDtdDom(const QString &element, bool dataOnly, QStringList &names) const
    {
        m_dtdSources.GetChildElementsFromDtdDom(element, dataOnly, names);
    }
    void GetDtdElementNames(QStringList &names) const { m_dtdSources.GetDtdElementNames(names); }
    void GetDtdContentElementNames(QStringList &names) const { m_dtdSources.GetDtdContentElementNames(names); }
    bool GetMultiLevelChildElements(const QString &element, int levels, bool dataOnly, QStringList &names) const
    {
        return m_dtdSources.GetMultiLevelChildElements(element, levels, dataOnly, names);
    }
    void GetDtdElementAttributes(const QString &element, QStringList &names) const
    {
        m_dtdSources.GetDtdElementAttributes(element, names);
    }
    long LoadMenuModel() { return m_dtdSources.LoadMenuModel(); }
    dom::NodePtr GetMenuModelNode() const { return m_dtdSources.GetMenuModelNode(m_nDocKind); }
    qint64 GetFileLength() const { return m_nFileLength; }

    // Fields the views and tools read and write (the tree view's rebuild writes the names of
    // the document type, DTD and schema; each view writes its kind when it is activated).
    QString m_strDoctypeName;
    QString m_strDtdFile;
    QString m_strSchemaName;
    QString m_strSchemaFile;
    bool m_bInsertDoctype = false;
    int m_nActiveView = TreeViewTab;

signals:
    // The DTD or schema tab's text should be shown anew (a generated one is waiting).
    void tabTextsChanged();

protected:
    // The mail attachment: the content as it is now, from whichever copy is current.
    bool writeCopy(const QString &path) override;

private:
    // The source text is the current copy, not the DOM (the source tab is active, or the text
    // holds what the DOM could not).
    bool isSourceCurrent() const;
    void registerCommands();
    void rebuildTree();
    void activateTab(int index);
    // Parses into a fresh DOM; only a parse that succeeded replaces the document's.
    bool parseTextIntoDom(QByteArrayView text, bool validate, int &line, int &linePos);
    long loadFileIntoDom(const QString &path);
    bool writeDom(const QString &path);
    bool saveFromSource(const QString &path);
    bool saveFromDom(const QString &path);
    bool saveRawText(const QString &path);
    bool hasDocumentElement() const;
    // The DOM loaded whole (a document element, no parse error): it stands for the file's text.
    bool isDomWhole() const;
    // The questions of the schema and DTD tabs with unsaved text; false on Cancel.
    bool saveModifiedTab(CLexaraTextBuffer &buffer, int questionId, const QString &path);
    void takeProposedPath(const QString &sourcePath);
    // Appends a new document element, then tree, modified state and kind follow.
    void appendRoot(const dom::NodePtr &root, int kind);
    bool validateDomCopy(int &line, int &linePos, QString &error);
    bool validate();
    // When the source text is the current copy, parses it into the DOM first; false (the error
    // shown) when it does not parse.
    bool syncSourceIntoDom();
    void updateModifiedState();

    XmlDocumentWindow *m_pWindow = nullptr;
    dom::DocumentPtr m_spDom;
    qint64 m_nFileLength = 0;
    // Where the last load of the file failed; -1 when it did not.
    int m_nLoadErrorLine = -1;
    int m_nLoadErrorPos = -1;
    CLexaraTextBuffer m_dtdBuffer;
    CLexaraTextBuffer m_schemaBuffer;
    bool m_bDtdTextPending = false;
    bool m_bSchemaChanged = false;
    DocumentDtdSources m_dtdSources;
    int m_nDocKind = XmlDocKindXml;
    bool m_bContentChanged = false;
    bool m_bSourceLoaded = false;
    QString m_strDtdText;
    dom::DocumentPtr m_spSchemaDom;
    bool m_bOwnContentModified = false;
};
