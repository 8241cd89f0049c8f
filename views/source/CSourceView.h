#pragma once

#include "views/source/CLexaraSourceView.h"

class QMenu;

// The SourceView tab: the document's text, written anew from the DOM when the tab is entered
// after the DOM changed and parsed back when it is left; Insert DocType, Check Well
// Formedness, Format XML and spelling.
class CSourceView : public CLexaraSourceView
{
    Q_OBJECT
public:
    explicit CSourceView(QWidget *parent = nullptr);

    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override;

    // Writes the text anew from the DOM when the DOM changed or the text was never written.
    // While the text is the current copy its edits are parsed back first, never overwritten.
    void UpdateTextFromDOM();
    // Puts a DOCTYPE naming the DTD above the line where the root's name first stands; false,
    // with a message, when the text shows no root or has a DOCTYPE already.
    bool InsertDocType(const QString &dtdPath);
    int ShowCompletionList(const QString &word, QStringList &entries) override;

    // The view's context menu, its items adjusted to the view's state.
    QMenu *createContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void registerTabCommands();
    void regenerateText();
    void askInsertDocType();
    // Check Well Formedness and Format XML parse even an unchanged text; an empty one counts
    // as well formed.
    bool parseForCommand();
    void checkWellFormedCommand();
    void formatXml();
    void spelling();
};
