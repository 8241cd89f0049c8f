#pragma once

#include "tools/preferences/FlagControls.h"
#include "tools/preferences/LexaraPrefPage.h"

#include <QFont>
#include <QList>
#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QSpinBox;

// The source view's formatting on load, line numbers, white space, tab size, font and colours.
class CLexaraPrefSrcViewPg : public CLexaraPrefPage
{
    Q_OBJECT

public:
    // Makes a colour button; it carries its colour (0x00BBGGRR) in the property "color". The
    // shell gives the program's colour picker; without one a plain button stands in.
    using ColourButtonFactory = std::function<QAbstractButton *(QWidget *parent)>;
    // Asks for a fixed-pitch screen font; nothing when the user cancelled.
    using FontChooser = std::function<std::optional<QFont>(const QFont &current, QWidget *parent)>;

    explicit CLexaraPrefSrcViewPg(QWidget *parent = nullptr);

    void SaveTo(CLexaraPreferences &record) const override;
    // Opens the font dialog; on OK the chosen font becomes the page's.
    void OnChoose();

    // Both return the previous one; an empty one goes back to the default.
    static ColourButtonFactory setColourButtonFactory(ColourButtonFactory factory);
    static FontChooser setFontChooser(FontChooser chooser);

    QSpinBox *tabSize() const { return m_tabSize; }
    QLineEdit *fontText() const { return m_fontText; }
    QFont chosenFont() const { return m_font; }
    // The colour buttons: element, attribute value, comment, CDATA section, processing instruction.
    QAbstractButton *colourButton(int index) const { return m_colourButtons.at(index).first; }

protected:
    void LoadFrom(const CLexaraPreferences &record) override;

private:
    void takeFont(const QFont &font, int shownSize);

    FlagControls m_flags;
    QSpinBox *m_tabSize;
    QLineEdit *m_fontText;
    QFont m_font;
    QList<std::pair<QAbstractButton *, quint32 CLexaraPreferences::*>> m_colourButtons;
    // The attribute-name colour has no button; it goes back as it came.
    quint32 m_attrNameColour = 0;
};
