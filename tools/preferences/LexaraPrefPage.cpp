/*
 * Loads a page from the record once, so a repeated call cannot overwrite what the user has edited.
 */
#include "tools/preferences/LexaraPrefPage.h"

CLexaraPrefPage::CLexaraPrefPage(const QString &caption, QWidget *parent) : QWidget(parent)
{
    setWindowTitle(caption);
}

void CLexaraPrefPage::OnInitDialog(const CLexaraPreferences &record)
{
    if (m_bInitialized)
        return;
    LoadFrom(record);
    m_bInitialized = true;
}
