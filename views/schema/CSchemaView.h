#pragma once

#include "views/source/CLexaraSourceView.h"
#include "views/tabtext/TabTextFile.h"

class QMenu;

// The SchemaView tab: the document's schema as XML text in its schema buffer, with the
// editing aids and the indented layout of the source tab, written anew when the schema was
// replaced (generated, or changed by validation) or the text is empty. Edits of the text stay
// text: only Format XML reads them back into the schema. Save writes the schema file the
// document loaded; without one it asks where, proposing the document's own name.
class CSchemaView : public CLexaraSourceView, public TabTextFile
{
    Q_OBJECT
public:
    static constexpr int LoadSchemaCommand = 78;

    explicit CSchemaView(QWidget *parent = nullptr);

    void onInitialUpdate() override;
    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override;

    // With generate, a document without a schema makes one first.
    void RefreshSchemaText(bool generate);
    // Shows the file's schema and makes it the document's; a file that does not load (the
    // error shown) changes nothing. The file does not become the one Save writes.
    void LoadSchemaFile(const QString &path);
    void OnLoadSchema();
    // Reads the text into a new schema and shows that indented; a text that does not parse
    // (the error shown) leaves the text and the schema as they were.
    void FormatXml();
    int ShowCompletionList(const QString &word, QStringList &entries) override;

    // The right-click menu, its items adjusted to the view's state; the caller owns it.
    QMenu *createContextMenu();

protected:
    CLexaraDoc *tabDocument() const override { return GetDocument(); }
    CLexaraTextBuffer *LocateTextBuffer() const override;
    QString savePath() const override;
    QString proposedPath() const override;
    void refresh() override { RefreshSchemaText(false); }
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
};
