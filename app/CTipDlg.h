#pragma once

#include "app/TipReader.h"

#include <QDialog>

class QCheckBox;

// Tip of the day: one hint at a time from "Tips.tip" in the data folder, continuing where the
// user stopped reading (across runs), with the choice whether to show it at start-up. The
// settings live in the "Tip" section.
class CTipDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CTipDlg(QWidget *parent = nullptr);
    // Stores the reading position.
    ~CTipDlg() override;

    static QString tipsFilePath();
    // The file's time as the C library writes it ("Thu Dec 17 09:05:01 2026").
    static QString fileTimeText(const QString &path);

    // Without a tips file: a beep and Accepted at once, no window.
    int DoModal();
    void OnNextTip();
    QString tip() const { return m_strTip; }
    QCheckBox *startupBox() const { return m_startup; }

    // Close: stores whether to show at start-up.
    void accept() override;

    // Show at start-up (the application reads it after construction).
    bool m_bStartup = true;

private:
    void readNextTip();

    TipReader m_tips;
    QString m_strTip;
    QCheckBox *m_startup;
    QWidget *m_panel;
};
