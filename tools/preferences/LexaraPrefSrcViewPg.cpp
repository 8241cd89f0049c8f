/*
 * Edits the source view preferences: flags, tab size, font and colours. Each button carries its
 * colour in a dynamic property that LoadFrom() sets and SaveTo() reads back, and the font lives in
 * m_font while the text field merely shows it. Two hooks shared by all pages can replace the
 * colour button and the font dialog; unset, they give way to a plain push button and Qt's font
 * dialog.
 */
#include "tools/preferences/LexaraPrefSrcViewPg.h"

#include "preferences/LexaraPreferences.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using Flag = FlagControls::Flag;

constexpr int MinTabSize = 1;
constexpr int MaxTabSize = 32;
const char *const kColorProperty = "color";

// Pairs a label with the record member it edits. A row added to the table below gets a button that
// is loaded and saved without further code.
struct ColourRow
{
    const char *label;
    quint32 CLexaraPreferences::*field;
};

const ColourRow kColourRows[] = {
    {"Element", &CLexaraPreferences::m_crElement},        {"Attribute value", &CLexaraPreferences::m_crAttrValue},
    {"Comment", &CLexaraPreferences::m_crComment},        {"CDATA Section", &CLexaraPreferences::m_crCDATA},
    {"Process Instruction", &CLexaraPreferences::m_crPI},
};

// The static is created on first use, so the hook can be set at any point of start-up. It is
// returned by reference so that the setter can exchange it.
CLexaraPrefSrcViewPg::ColourButtonFactory &colourButtonFactory()
{
    static CLexaraPrefSrcViewPg::ColourButtonFactory factory;
    return factory;
}

CLexaraPrefSrcViewPg::FontChooser &fontChooser()
{
    static CLexaraPrefSrcViewPg::FontChooser chooser;
    return chooser;
}

QAbstractButton *makeColourButton(QWidget *parent)
{
    if (colourButtonFactory())
        return colourButtonFactory()(parent);
    return new QPushButton(parent);
}

std::optional<QFont> chooseFont(const QFont &current, QWidget *parent)
{
    if (fontChooser())
        return fontChooser()(current, parent);
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, current, parent, QString(), QFontDialog::MonospacedFonts);
    // An empty result means the dialog was cancelled, and OnChoose() then keeps the current font.
    return chosen ? std::optional<QFont>(font) : std::nullopt;
}

// The stored font keeps its pixel height; a chosen one has a point size.
int shownSizeOf(const QFont &font)
{
    // Qt reports -1 for the unit a font was not set with, so a font set to 13 pixels shows 13 and
    // one set to 10 points shows 10.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSize();
}

} // namespace

CLexaraPrefSrcViewPg::CLexaraPrefSrcViewPg(QWidget *parent)
    : CLexaraPrefPage(QStringLiteral("Sourceview"), parent)
    , m_tabSize(new QSpinBox(this))
    , m_fontText(new QLineEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    m_flags.add(this, layout,
                {Flag{"&Format XML while loading", &CLexaraPreferences::m_bFormatSource, true},
                 Flag{"&Show Line Numbers", &CLexaraPreferences::m_bShowLineNumbers, true},
                 Flag{"&Show White Space Characters", &CLexaraPreferences::m_bShowWhiteSpace, false}});

    // The spin box clamps to this range: a stored 0 is shown as 1 and a stored 40 as 32, and
    // SaveTo() writes the clamped value.
    m_tabSize->setRange(MinTabSize, MaxTabSize);
    m_tabSize->setValue(1);
    auto *choose = new QPushButton(QStringLiteral("&Choose..."), this);
    // Display only: the text is never parsed back into a font.
    m_fontText->setEnabled(false);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_fontText, 1);
    fontRow->addWidget(choose);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Tab Size"), m_tabSize);
    form->addRow(QStringLiteral("Font:"), fontRow);
    layout->addLayout(form);

    auto *colours = new QGroupBox(QStringLiteral("Color"), this);
    auto *colourForm = new QFormLayout(colours);
    for (const ColourRow &row : kColourRows) {
        QAbstractButton *button = makeColourButton(colours);
        colourForm->addRow(QString::fromLatin1(row.label), button);
        m_colourButtons.append({button, row.field});
    }
    layout->addWidget(colours);
    layout->addStretch();
    connect(choose, &QPushButton::clicked, this, &CLexaraPrefSrcViewPg::OnChoose);
}

// Hands back the previous hook so that the caller can restore it. Pages make their buttons while
// being constructed, so a new factory affects only pages built later; the font chooser is looked
// up at each click and affects existing pages too.
CLexaraPrefSrcViewPg::ColourButtonFactory CLexaraPrefSrcViewPg::setColourButtonFactory(ColourButtonFactory factory)
{
    return std::exchange(colourButtonFactory(), std::move(factory));
}

CLexaraPrefSrcViewPg::FontChooser CLexaraPrefSrcViewPg::setFontChooser(FontChooser chooser)
{
    return std::exchange(fontChooser(), std::move(chooser));
}

void CLexaraPrefSrcViewPg::LoadFrom(const CLexaraPreferences &record)
{
    m_flags.load(record);
    m_tabSize->setValue(record.m_nTabSize);
    for (const auto &[button, field] : m_colourButtons)
        button->setProperty(kColorProperty, record.*field);
    // This colour has no button; it is held from load to save so that SaveTo() can write it.
    m_attrNameColour = record.GetAttrNameColor();
    QFont font;
    record.GetSourceViewFont(font);
    takeFont(font, shownSizeOf(font));
}

void CLexaraPrefSrcViewPg::SaveTo(CLexaraPreferences &record) const
{
    m_flags.save(record);
    record.m_nTabSize = m_tabSize->value();
    // A button that lets the user pick a colour has to store it in this same property, or the
    // loaded value is written back.
    for (const auto &[button, field] : m_colourButtons)
        record.*field = button->property(kColorProperty).toUInt();
    record.m_crAttrName = m_attrNameColour;
    record.SetSourceViewFont(&m_font);
}

void CLexaraPrefSrcViewPg::OnChoose()
{
    if (const std::optional<QFont> chosen = chooseFont(m_font, this))
        takeFont(*chosen, chosen->pointSize());
}

void CLexaraPrefSrcViewPg::takeFont(const QFont &font, int shownSize)
{
    m_font = font;
    // Gives for example "Courier,10".
    m_fontText->setText(font.family() + QLatin1Char(',') + QString::number(shownSize));
}
