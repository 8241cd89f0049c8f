/*
 * Gives the project folder tree a narrow interface to the main frame's generators, so the tree
 * needs no knowledge of the frame itself.
 */
#pragma once

#include "app/panes/PaneHost.h"

class CMainFrame;

// The main frame's generation workers as the project folder tree asks for them.
class FrameFileGenerators final : public ProjectFileGenerators
{
public:
    // The frame passes itself while its own constructor still runs, so the reference may only be
    // stored here, not used.
    explicit FrameFileGenerators(CMainFrame &frame) : m_frame(frame) {}
    ~FrameFileGenerators() = default;

    void CreateXmlFromDtd(const QString &path) override;
    void CreateXmlFromXsd(const QString &path) override;
    void CreateXmlFromTextFile(const TextFileImport &import) override;
    void GenerateSchemaFromFile(const dom::DocumentPtr &document, const QString &path) override;
    void GenerateDtdFromFile(const dom::DocumentPtr &document, const QString &path) override;
    void ConvertDtdToW3cSchema(const QString &path) override;

private:
    // A plain reference is enough: the frame owns this object through m_generators.
    CMainFrame &m_frame;
};
