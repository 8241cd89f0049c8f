#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A path edit box with a browse button that opens a file dialog with the box's filters.
class CFileEditCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CFileEditCtrl(QWidget *parent = nullptr);

    // Filters in the classic form "Desc (*.a)|*.a|"; each call adds to the ones before.
    void AddFilter(const QString &filter);
    QString GetFilePath() const;
    void SetFilePath(const QString &path);
    // Asks for a file; the choice replaces the path, a cancel keeps it.
    void browse();

    QLineEdit *edit() const { return m_edit; }

private:
    QLineEdit *m_edit;
    QString m_filter;
};
