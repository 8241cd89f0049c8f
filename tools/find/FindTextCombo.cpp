#include "tools/find/FindTextCombo.h"

#include <QComboBox>

QComboBox *createFindTextCombo(const QStringList &history, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // New texts are put in by the dialog, first in the list, not where the list would sort them.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(40);
    QStringList sorted = history;
    sorted.sort(Qt::CaseInsensitive);
    combo->addItems(sorted);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

QString typedFindText(const QComboBox &combo)
{
    const QString text = combo.currentText();
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}
