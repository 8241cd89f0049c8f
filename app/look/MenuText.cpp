#include "app/look/MenuText.h"

namespace look {

namespace {
const QChar Tab = QLatin1Char('\t');
const QChar Marker = QLatin1Char('&');
} // namespace

QString captionLabel(const QString &caption)
{
    const qsizetype tab = caption.indexOf(Tab);
    return tab < 0 ? caption : caption.left(tab);
}

QString captionShortcut(const QString &caption)
{
    const qsizetype tab = caption.indexOf(Tab);
    return tab < 0 ? QString() : caption.mid(tab + 1);
}

QString shownLabel(const QString &label)
{
    QString shown;
    shown.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i) {
        // "&x" shows x, "&&" shows "&"; a lone "&" at the end shows nothing.
        if (label.at(i) == Marker && ++i == label.size())
            break;
        shown.append(label.at(i));
    }
    return shown;
}

QChar mnemonicOf(const QString &label)
{
    // Read from the left so that "&&" pairs are skipped whole: "&&&S" marks S.
    for (qsizetype i = 0; i + 1 < label.size(); ++i) {
        if (label.at(i) != Marker)
            continue;
        if (label.at(i + 1) != Marker)
            return label.at(i + 1).toUpper();
        ++i;
    }
    return QChar();
}

int findMnemonic(const QStringList &captions, QChar typed)
{
    if (typed.isNull())
        return -1;
    const QChar wanted = typed.toUpper();
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (mnemonicOf(captionLabel(captions.at(i))) == wanted)
            return int(i);
    }
    return -1;
}

} // namespace look
