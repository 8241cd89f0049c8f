#pragma once

#include <QWidget>

class QLineEdit;

// A path field with a browse button that offers an open-file dialog with its filters.
class CFileEditCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CFileEditCtrl(QWidget *parent = nullptr);

    // A filter in the classic form "Desc (.a)|*.a|".
    void AddFilter(const QString &filter) { m_filter += filter; }
    QString GetFilePath() const;
    void SetFilePath(const QString &path);
    QLineEdit *edit() const { return m_edit; }

private:
    void browse();

    QLineEdit *m_edit;
    QString m_filter;
};
