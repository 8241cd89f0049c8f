#pragma once

#include <QDialog>
#include <QPointer>

class CLexaraDoc;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Transform to XML/HTML & Preview": applies a stylesheet to the document (its file, another
// file, or its DOM when no file is named), writes the result and can show it in a browser. The
// dialog stays open across several transforms; Close ends it. The document may close meanwhile.
class CTransformDlg : public QDialog
{
    Q_OBJECT

public:
    enum OutputKind { OutputXml = 0, OutputHtml = 1 };
    enum Browser { OtherBrowser = 0, DefaultBrowser = 1 };

    explicit CTransformDlg(CLexaraDoc *document, QWidget *parent = nullptr);

    // Presets before the dialog runs; the Browse buttons set them too.
    void SetXSLFile(const QString &path);
    void SetOutputFile(const QString &path);
    void SetXMLFile(const QString &path);
    QString GetXSLFile() const;
    QString GetOutputFile() const;
    QString GetXMLFile() const;

    // Applies the two check boxes to the presets; the run calls it once before showing.
    void OnInitDialog();

    // Transform: true when the output was written; a failure has been shown.
    bool OnTransform();
    // Transforms, then shows the output in the chosen browser.
    void OnPreview();
    void OnBrowseXml();
    void OnBrowseXsl();
    void OnBrowseOutput();
    void OnUseCurrentXml();
    void OnUseDefaultStylesheet();
    void OnOutputAsXml();
    void OnOutputAsHtml();

    QCheckBox *useCurrentXml() const { return m_useCurrentXml; }
    QCheckBox *useDefaultStylesheet() const { return m_useDefaultXsl; }
    QAbstractButton *outputKindButton(OutputKind kind) const;
    QAbstractButton *browserButton(Browser browser) const;
    QPushButton *transformButton() const { return m_transform; }
    QPushButton *previewButton() const { return m_preview; }
    QLineEdit *xmlEdit() const { return m_xmlFile; }
    QLineEdit *xslEdit() const { return m_xslFile; }
    QLineEdit *outputEdit() const { return m_outputFile; }

private:
    QPointer<CLexaraDoc> m_document;
    QLineEdit *m_xmlFile;
    QLineEdit *m_xslFile;
    QLineEdit *m_outputFile;
    QPushButton *m_browseXml;
    QPushButton *m_browseXsl;
    QCheckBox *m_useCurrentXml;
    QCheckBox *m_useDefaultXsl;
    QButtonGroup *m_outputKind;
    QButtonGroup *m_browser;
    QPushButton *m_transform;
    QPushButton *m_preview;
    // What the two check boxes stand for: the presets the dialog started with.
    QString m_documentXml;
    QString m_defaultXsl;
};

// Runs the dialog modally for the document with the three paths preset.
void RunTransformDialog(CLexaraDoc &document, const QString &xslFile, const QString &outputFile, const QString &xmlFile,
                        QWidget *parent);
