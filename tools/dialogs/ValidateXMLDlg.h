#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the schema or DTD file to validate the document against. The caller presets the
// name the document refers to, the file and the document's folder, and reads the file after
// OK ("Validate"): by then a relative name has been completed with the folder.
class CValidateXMLDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CValidateXMLDlg(QWidget *parent = nullptr);

    void SetSchemaName(const QString &name);
    QString GetSchemaName() const;
    void SetFile(const QString &path);
    QString GetFile() const;
    void SetFolder(const QString &folder) { m_folder = folder; }

    // Picks the file through an open-file dialog.
    void OnBrowse();
    // Validate: a file that cannot be read keeps the dialog open.
    void accept() override;

    // The file to open: a relative name within the folder, any other path as it stands.
    static QString CompletePath(const QString &folder, const QString &file);

private:
    QLineEdit *m_schemaName;
    QLineEdit *m_file;
    QString m_folder;
};
