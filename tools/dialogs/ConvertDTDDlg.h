#pragma once

#include <QDialog>

class CFileEditCtrl;

// Asks for the DTD file to convert to an XML schema; the caller reads the path after OK.
class CConvertDTDDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CConvertDTDDlg(QWidget *parent = nullptr);

    QString GetFilePath() const;
    CFileEditCtrl *dtdFile() const { return m_dtdFile; }

private:
    CFileEditCtrl *m_dtdFile;
};
