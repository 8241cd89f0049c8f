#pragma once

#include "documents/ReloadableView.h"
#include "views/tabtext/TabTextView.h"

// The DTDView tab: the DTD the document names, read from its file the first time the tab
// shows an empty text, or a DTD the program generated for it. Edits survive tab switches;
// only a generated text or another window's save of the same file replaces them, and only
// after the user agreed. Save writes the named file (a local one in the document's folder;
// any other place goes through Save As) and has the other windows of that file read it again.
class CDTDView : public TabTextView, public ReloadableView
{
    Q_OBJECT
public:
    explicit CDTDView(QWidget *parent = nullptr);

    void onUpdate(fw::View *sender, long hint, QObject *hintObject) override;
    void LoadDTDText();
    // Lines end at a CR (with the LF that may follow it); a lone LF stays inside its line.
    void SetDtdText(const QString &text);
    bool ReloadFromFile() override;

protected:
    CLexaraTextBuffer *LocateTextBuffer() const override;
    QString savePath() const override;
    QString proposedPath() const override;
    void refresh() override { LoadDTDText(); }
    QList<MenuItem> contextMenuItems() const override;
    void onSavedToOwnFile(const QString &path) override;
    std::shared_ptr<const tc::LineParser> lineParser() const override;

private:
    // The DTD file to read: empty for an address or an untitled document.
    QString localDtdPath() const;
    void readDtdFile();
};
