#pragma once

#include "views/tabtext/TabTextView.h"

// The SchemaView tab: the document's schema as text in its schema buffer, written anew when
// the schema was replaced (generated, or changed by validation) or the text is empty. Edits
// of the text stay text: they never flow back into the schema. Save writes the schema file
// the document loaded; without one it asks where, proposing the document's own name.
class CSchemaView : public TabTextView
{
    Q_OBJECT
public:
    static constexpr int LoadSchemaCommand = 78;

    explicit CSchemaView(QWidget *parent = nullptr);

    // With generate, a document without a schema makes one first.
    void RefreshSchemaText(bool generate);
    // Shows the file's schema and makes it the document's; a file that does not load (the
    // error shown) changes nothing. The file does not become the one Save writes.
    void LoadSchemaFile(const QString &path);
    void OnLoadSchema();

protected:
    CLexaraTextBuffer *LocateTextBuffer() const override;
    QString savePath() const override;
    QString proposedPath() const override;
    void refresh() override { RefreshSchemaText(false); }
    QList<MenuItem> contextMenuItems() const override;
};
