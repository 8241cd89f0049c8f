#pragma once

#include "platform/framework/View.h"

#include <QLabel>

class CLexaraDoc;

// Stands in a tab of an XML document window until the tab's own view is built: says which
// view goes there and, when activated, tells the document which kind of view the user is in.
class PlaceholderView : public QLabel, public fw::View
{
    Q_OBJECT
public:
    PlaceholderView(const QString &viewName, int kind, QWidget *parent = nullptr);

    int kind() const { return m_kind; }
    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override;

protected:
    CLexaraDoc *xmlDocument() const;

private:
    int m_kind;
};
