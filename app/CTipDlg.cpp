/*
 * Shows tips from a file one at a time and remembers the place between runs. The constructor reads
 * the settings, opens the file and fetches the first tip before it makes the panel, since the
 * panel takes its text when built. Afterwards each click on the next button reads into m_strTip
 * and hands that to the panel. The start-up choice is stored by accept() but the position by the
 * destructor, so leaving with Escape keeps the position and drops a changed check box.
 */
#include "app/CTipDlg.h"

#include "editor/kit/DataFolder.h"
#include "platform/framework/ProfileSettings.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

constexpr int StringTitle = 104;
constexpr int StringHeading = 107;
constexpr int StringTroubleReading = 109;
const QString StartUpKey = QStringLiteral("Tip/StartUp");
const QString FilePosKey = QStringLiteral("Tip/FilePos");
const QString TimeStampKey = QStringLiteral("Tip/TimeStamp");
// The band left of the text, where the bulb sits.
constexpr int BandWidth = 60;

// Sizes are in pixels, not points, because the panel lays out its text in fixed pixel rectangles.
QFont tipFont(const QStringList &families, int pixels, int weight)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The white panel: a shaded band with a light bulb, the heading level with the bulb's top and
// the tip below it.
class TipPanel : public QWidget
{
public:
    TipPanel(const QString &heading, const QString &tip, QWidget *parent)
        : QWidget(parent)
        , m_heading(heading)
        , m_tip(tip)
    {
        setMinimumSize(420, 190);
    }
    void setTip(const QString &tip)
    {
        m_tip = tip;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor window = palette().color(QPalette::Base);
        const QColor shadow = palette().color(QPalette::Dark);
        painter.fillRect(rect(), window);
        painter.fillRect(QRect(0, 0, BandWidth, height()), shadow);
        // bottom() is inclusive, 16 + 36 - 1 = 51, so the rule below the heading is drawn at y =
        // 57. The tip starts at 16 + 36 + 16 = 68, clear of that rule; at the minimum size of 420
        // by 190 it has 340 by 112 pixels to wrap in.
        const QRect bulb(16, 16, 28, 36);
        paintBulb(painter, bulb);
        painter.fillRect(QRect(0, bulb.bottom() + 6, width(), 1), shadow);
        const QRect text(BandWidth + 10, bulb.top(), width() - BandWidth - 20, height() - bulb.top() - 10);
        painter.setPen(palette().color(QPalette::Text));
        painter.setFont(tipFont({QStringLiteral("Times"), QStringLiteral("serif")}, 22, 700));
        painter.drawText(QRect(text.left(), text.top(), text.width(), bulb.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         m_heading);
        painter.setFont(tipFont({QStringLiteral("Arial"), QStringLiteral("sans-serif")}, 16, 400));
        painter.drawText(text.adjusted(0, bulb.height() + 16, 0, 0), Qt::TextWordWrap, m_tip);
    }

private:
    static void paintBulb(QPainter &painter, const QRect &box)
    {
        // For the 28 by 36 box the glass is a circle 28 across, and the socket below it is 14 wide
        // and 8 high, starting 7 pixels in.
        const int glass = box.width();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(255, 240, 120));
        painter.drawEllipse(QRect(box.left(), box.top(), glass, glass));
        painter.setBrush(QColor(160, 160, 160));
        painter.drawRect(QRect(box.left() + glass / 4, box.top() + glass, glass / 2, box.height() - glass));
    }

    QString m_heading;
    QString m_tip;
};

} // namespace

CTipDlg::CTipDlg(QWidget *parent) : QDialog(parent), m_startup(new QCheckBox(tr("&Show tips on startup"), this))
{
    setWindowTitle(fw::StringTable::text(StringTitle));
    const std::unique_ptr<QSettings> settings = fw::profileSettings();
    // The stored number is inverted: 0 or a missing entry means show, anything else means hide.
    // accept() writes it the same way round.
    m_bStartup = settings->value(StartUpKey, 0).toInt() == 0;
    qint64 position = settings->value(FilePosKey, 0).toLongLong();
    const QString path = tipsFilePath();
    if (m_tips.open(path)) {
        // Another tips file (another time) starts again from its first tip.
        const QString stamp = fileTimeText(path);
        // On a first run no stamp is stored, which also counts as different. The new stamp is
        // stored at once, so the next run with the same file continues from the saved position.
        if (settings->value(TimeStampKey).toString() != stamp) {
            position = 0;
            settings->setValue(TimeStampKey, stamp);
        }
        // When the seek fails no tip is read, and the panel opens with an empty text.
        if (m_tips.seek(position))
            readNextTip();
        else
            fw::Prompt::show(StringTroubleReading);
    }

    auto *panel = new TipPanel(fw::StringTable::text(StringHeading), m_strTip, this);
    m_panel = panel;
    m_startup->setChecked(m_bStartup);
    auto *next = new QPushButton(tr("&Next tip"), this);
    next->setObjectName(QStringLiteral("nextTip"));
    auto *close = new QPushButton(tr("&Close"), this);
    close->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_startup);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    connect(next, &QPushButton::clicked, this, &CTipDlg::OnNextTip);
    connect(close, &QPushButton::clicked, this, &CTipDlg::accept);
}

CTipDlg::~CTipDlg()
{
    // Without an open file there is no position to keep, so the stored one is left alone.
    if (m_tips.isOpen())
        fw::profileSettings()->setValue(FilePosKey, m_tips.position());
}

QString CTipDlg::tipsFilePath()
{
    return tc::dataFolder() + QStringLiteral("/Tips.tip");
}

QString CTipDlg::fileTimeText(const QString &path)
{
    const QFileInfo info(path);
    // Not every file system records a birth time; the metadata change time stands in for it.
    const QDateTime time = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    const QLocale c = QLocale::c();
    const QDateTime local = time.toLocalTime();
    // The C locale keeps day and month names the same whatever the user's language, so a language
    // change does not restart the tips. "%2d" pads a single-digit day with a space, as in "Sat Dec
    // 5 09:05:01 2026".
    return QString::asprintf("%s %s %2d %s %d", qPrintable(c.toString(local, QStringLiteral("ddd"))),
                             qPrintable(c.toString(local, QStringLiteral("MMM"))), local.date().day(),
                             qPrintable(c.toString(local, QStringLiteral("hh:mm:ss"))), local.date().year());
}

void CTipDlg::readNextTip()
{
    m_strTip = m_tips.next();
    if (m_tips.failed())
        fw::Prompt::show(StringTroubleReading);
}

int CTipDlg::DoModal()
{
    // Returning before exec() means accept() never runs here, so the start-up setting stays as it
    // was.
    if (!m_tips.isOpen()) {
        QApplication::beep();
        return QDialog::Accepted;
    }
    return exec();
}

void CTipDlg::OnNextTip()
{
    readNextTip();
    // The cast holds because the constructor puts nothing but a TipPanel in m_panel; that class is
    // local to this file, so the header can only name a QWidget.
    static_cast<TipPanel *>(m_panel)->setTip(m_strTip);
}

void CTipDlg::accept()
{
    m_bStartup = m_startup->isChecked();
    QDialog::accept();
    fw::profileSettings()->setValue(StartUpKey, m_bStartup ? 0 : 1);
}
