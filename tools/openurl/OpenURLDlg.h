#pragma once

#include "platform/dom/Dom.h"
#include "platform/net/HttpFetch.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QPushButton;

// Loads an XML document from an http or https address, typed or chosen from the addresses
// opened before, into a new document window titled with the address.
class COpenURLDlg : public QDialog
{
    Q_OBJECT

public:
    // Opens the loaded DOM in a new XML document window (with DTD inference) under the title.
    using OpenDom = std::function<void(const dom::DocumentPtr &document, const QString &title)>;

    // The history fills the list and is replaced by the list after a successful open.
    COpenURLDlg(QStringList &history, OpenDom openDom, QWidget *parent = nullptr);

    // OK: loads the address; a missing scheme or a DTD address keeps the dialog open, a load
    // that fails shows why and closes it.
    void accept() override;

    // The download's size and time limits.
    void setFetchLimits(const net::FetchLimits &limits) { m_limits = limits; }

    QComboBox *address() const { return m_address; }
    QPushButton *okButton() const { return m_ok; }

private:
    QString typedAddress() const;
    void updateOkState();
    void load(const QString &url);

    QStringList &m_history;
    OpenDom m_openDom;
    net::FetchLimits m_limits;
    QComboBox *m_address;
    QPushButton *m_ok;
};

// Runs the dialog modally for the main frame's and the document's Open URL commands.
void RunOpenUrlDialog(QWidget *parent, QStringList &history, const COpenURLDlg::OpenDom &openDom);
