/*
 * Moves the editor's preferences between the fields of CLexaraPreferences and the registry. Tables
 * tie the stored name of a setting to a pointer to member, so Load() and Save() walk the same
 * rows; the file types, the delimiter and the source view's look have steps of their own. Colours
 * and font go through HVUtil to a fixed key under m_hKeyRoot, the rest through ProfileSection. The
 * setters change the record in memory, and Save() must follow for a change to last.
 */
#include "preferences/LexaraPreferences.h"

#include "platform/settings/RegistryKey.h"
#include "xmlutil/dom/HVUtil.h"

#include <QCoreApplication>

using settings::RegistryKey;

namespace {

// The application's profile, under the registry key the application sets at start-up.
const QString kProfileKey = QStringLiteral("Software\\Halvery\\Lexara Pro v4.0\\");
// The source view's colours and font live under an older, fixed key.
const QString kSourceViewKey = QStringLiteral("Software\\Halvery\\Lexara Pro v3.0\\Sourceview");
const QString kSourceViewFont = QStringLiteral("SourceViewFont");

// The tables below hold references to these strings, not copies, so the strings must exist as long
// as the tables do.
const QString kGeneral = QStringLiteral("General");
const QString kTreeview = QStringLiteral("Treeview");
const QString kSourceview = QStringLiteral("Sourceview");
const QString kImportText = QStringLiteral("ImportText");

struct FlagSetting
{
    const QString &section;
    const char *name;
    bool CLexaraPreferences::*field;
    bool loadDefault;
};

// Load() and Save() both walk this table, so one new row makes a flag persistent in both
// directions.
const FlagSetting kFlags[] = {
    {kGeneral, "ValidateOnLoad", &CLexaraPreferences::m_bValidateOnLoad, true},
    {kGeneral, "Treeview", &CLexaraPreferences::m_bShowTreeView, true},
    {kGeneral, "Sourceview", &CLexaraPreferences::m_bShowSourceView, true},
    {kGeneral, "Preview", &CLexaraPreferences::m_bShowPreview, true},
    {kGeneral, "Schemaview", &CLexaraPreferences::m_bShowSchemaView, true},
    {kGeneral, "DTDview", &CLexaraPreferences::m_bShowDTDView, true},
    {kGeneral, "ProjectFolderView", &CLexaraPreferences::m_bShowProjectFolder, true},
    {kGeneral, "DTDElementView", &CLexaraPreferences::m_bShowDTDElements, true},
    {kTreeview, "Attribute", &CLexaraPreferences::m_bTreeAttributes, true},
    {kTreeview, "CDATASection", &CLexaraPreferences::m_bTreeCDATA, true},
    {kTreeview, "Comment", &CLexaraPreferences::m_bTreeComments, true},
    {kTreeview, "PI", &CLexaraPreferences::m_bTreePI, true},
    {kTreeview, "Text", &CLexaraPreferences::m_bTreeText, true},
    {kSourceview, "Format", &CLexaraPreferences::m_bFormatSource, true},
    {kSourceview, "ShowLineNo", &CLexaraPreferences::m_bShowLineNumbers, true},
    {kSourceview, "ShowWhiteSpace", &CLexaraPreferences::m_bShowWhiteSpace, false},
    {kImportText, "HeaderInFirstRow", &CLexaraPreferences::m_bHeaderInFirstRow, true},
    {kGeneral, "NetworkReads", &CLexaraPreferences::m_bReadNetwork, false},
};

struct NumberSetting
{
    const QString &section;
    const char *name;
    int CLexaraPreferences::*field;
    int loadDefault;
    // A stored value outside these bounds (an edited settings file) loads as the default.
    int minimum;
    int maximum;
};

// A stored TabSize of 40 is above 32 and loads as 1.
const NumberSetting kNumbers[] = {
    {kGeneral, "DefaultSchema", &CLexaraPreferences::m_nDefaultSchema, 0, 0, 1},
    {kSourceview, "TabSize", &CLexaraPreferences::m_nTabSize, 1, 1, 32},
    {kImportText, "MapAs", &CLexaraPreferences::m_nMapAs, 0, 0, 1},
};

struct NameSetting
{
    const char *name;
    QString CLexaraPreferences::*field;
};

// Taken from the settings only when stored and not empty.
const NameSetting kImportNames[] = {
    {"RootName", &CLexaraPreferences::m_strRootName},
    {"RecordName", &CLexaraPreferences::m_strRecordName},
};

struct ColourSetting
{
    const char *name;
    quint32 CLexaraPreferences::*field;
};

// These names belong to the fixed source view key, not to a section of the profile.
const ColourSetting kColours[] = {
    {"ElementColor", &CLexaraPreferences::m_crElement},     {"AttrNameColor", &CLexaraPreferences::m_crAttrName},
    {"AttrValueColor", &CLexaraPreferences::m_crAttrValue}, {"CDATASectionColor", &CLexaraPreferences::m_crCDATA},
    {"CommentColor", &CLexaraPreferences::m_crComment},     {"PIColor", &CLexaraPreferences::m_crPI},
};

// One section of the application's profile; integers are DWORDs, strings are strings.
class ProfileSection
{
public:
    // kProfileKey ends in a backslash, so the section name is appended directly.
    explicit ProfileSection(const QString &section) : m_key(RegistryKey::create(kProfileKey + section)) {}

    int readNumber(const char *name, int fallback) const
    {
        const auto value = m_key.readDword(QLatin1String(name));
        // The fallback stands in for a missing value, not for a stored 0.
        return value ? static_cast<int>(*value) : fallback;
    }
    QString readString(const char *name) const { return m_key.readString(QLatin1String(name)).value_or(QString()); }
    void writeNumber(const char *name, int value)
    {
        // A negative number wraps to unsigned and readNumber() casts it back: -1 is stored as
        // 4294967295 and read as -1.
        m_key.writeDword(QLatin1String(name), static_cast<quint32>(value));
    }
    void writeString(const char *name, const QString &text) { m_key.writeString(QLatin1String(name), text); }

private:
    RegistryKey m_key;
};

const char *const kDelimiter = "Delimiter";
const char *const kXmlFileTypes = "XMLFileTypes";

bool hasApplication()
{
    return QCoreApplication::instance() != nullptr;
}

} // namespace

CLexaraPreferences::CLexaraPreferences()
    : m_arrDefaultXmlTypes{QStringLiteral(".xml"), QStringLiteral(".xsl"), QStringLiteral(".xslt"),
                           QStringLiteral(".xsd"), QStringLiteral(".xdr")}
    , m_fontSourceView(QStringLiteral("Courier"))
{
    // Pixels, not points: the size does not follow the screen's resolution.
    m_fontSourceView.setPixelSize(10);
    // Where no Courier is installed, any fixed-pitch font stands in.
    m_fontSourceView.setStyleHint(QFont::TypeWriter);
}

void CLexaraPreferences::Load()
{
    // Without an application object nothing is read and the fields keep the values they have.
    if (!hasApplication())
        return;
    // Any stored number but 0 turns the flag on.
    for (const FlagSetting &flag : kFlags)
        this->*flag.field = ProfileSection(flag.section).readNumber(flag.name, flag.loadDefault) != 0;
    for (const NumberSetting &number : kNumbers) {
        const int value = ProfileSection(number.section).readNumber(number.name, number.loadDefault);
        this->*number.field = value < number.minimum || value > number.maximum ? number.loadDefault : value;
    }

    // The stored list replaces the user's types, so loading again does not repeat them.
    m_arrUserXmlTypes.clear();
    ParseXmlFileTypes(ProfileSection(kGeneral).readString(kXmlFileTypes));

    LoadSourceViewLook();

    const ProfileSection importText(kImportText);
    // Save() widens the character with its sign, so the mask takes the low byte back: 0xE9 is
    // stored as -23, and -23 & 0xFF is 0xE9 again. A missing or zero value gives the comma.
    const int delimiter = importText.readNumber(kDelimiter, 0) & 0xFF;
    m_chDelimiter = delimiter == 0 ? QLatin1Char(',') : QChar(delimiter);
    for (const NameSetting &name : kImportNames) {
        // A name stored as empty cannot be told from a missing one here; either way the field
        // keeps what it has.
        const QString stored = importText.readString(name.name);
        if (!stored.isEmpty())
            this->*name.field = stored;
    }
}

void CLexaraPreferences::Save() const
{
    if (!hasApplication())
        return;
    for (const FlagSetting &flag : kFlags)
        ProfileSection(flag.section).writeNumber(flag.name, this->*flag.field ? 1 : 0);
    // Numbers are written as they stand; their bounds are applied by the next Load().
    for (const NumberSetting &number : kNumbers)
        ProfileSection(number.section).writeNumber(number.name, this->*number.field);
    ProfileSection(kGeneral).writeString(kXmlFileTypes, JoinXmlFileTypes());

    SaveSourceViewLook();

    ProfileSection importText(kImportText);
    // The character's value widened with its sign, as the text import has always stored it.
    importText.writeNumber(kDelimiter, static_cast<signed char>(m_chDelimiter.toLatin1()));
    for (const NameSetting &name : kImportNames)
        importText.writeString(name.name, this->*name.field);
}

void CLexaraPreferences::LoadSourceViewLook()
{
    // The fixed key is opened, never created by the readers and writers; at the first start
    // it is made here with the defaults (an installer's task), so the user's choices persist.
    if (!RegistryKey::open(m_hKeyRoot, kSourceViewKey, RegistryKey::Access::Read))
        CreateSourceViewKey();
    for (const ColourSetting &colour : kColours)
        this->*colour.field =
            HVUtil::ReadProfileColor(m_hKeyRoot, kSourceViewKey, QLatin1String(colour.name), this->*colour.field);
    HVUtil::ReadProfileFont(m_hKeyRoot, kSourceViewKey, kSourceViewFont, &m_fontSourceView);
}

void CLexaraPreferences::SaveSourceViewLook() const
{
    // Writes into a missing key fail and are ignored.
    for (const ColourSetting &colour : kColours)
        HVUtil::WriteProfileColor(m_hKeyRoot, kSourceViewKey, QLatin1String(colour.name), this->*colour.field);
    HVUtil::WriteProfileFont(m_hKeyRoot, kSourceViewKey, kSourceViewFont, &m_fontSourceView);
}

void CLexaraPreferences::CreateSourceViewKey() const
{
    // RegistryKey::create() is given no root below, so the key is made just for the current user's
    // root; under another root a missing key stays missing and the fields keep serving the
    // session.
    if (m_hKeyRoot != HKEY_CURRENT_USER)
        return;
    // The key has to be created first, because SaveSourceViewLook() writes into an existing key;
    // that call then adds the colours and writes the font through HVUtil.
    RegistryKey::create(kSourceViewKey).writeString(kSourceViewFont, m_fontSourceView.toString());
    SaveSourceViewLook();
}

void CLexaraPreferences::SetColors(quint32 element, quint32 attrName, quint32 attrValue, quint32 cdata, quint32 comment,
                                   quint32 pi)
{
    m_crElement = element;
    m_crAttrName = attrName;
    m_crAttrValue = attrValue;
    m_crCDATA = cdata;
    m_crComment = comment;
    m_crPI = pi;
}

void CLexaraPreferences::GetSourceViewFont(QFont &font) const
{
    font = m_fontSourceView;
}

void CLexaraPreferences::SetSourceViewFont(const QFont *font)
{
    // Null leaves the font as it is.
    if (font)
        m_fontSourceView = *font;
}

void CLexaraPreferences::GetUserXmlFileTypes(QStringList &types) const
{
    types = m_arrUserXmlTypes;
}

void CLexaraPreferences::SetUserXmlFileTypes(const QStringList &types)
{
    // Replaces the whole list and keeps the entries as given, without the trimming that
    // ParseXmlFileTypes() does.
    m_arrUserXmlTypes = types;
}

void CLexaraPreferences::GetDefaultXmlFileTypes(QStringList &types) const
{
    types = m_arrDefaultXmlTypes;
}

void CLexaraPreferences::GetAllXmlFileTypes(QStringList &types) const
{
    // The built-in types come first; a user type that repeats one of them is listed twice.
    types = m_arrDefaultXmlTypes + m_arrUserXmlTypes;
}

// Appends to the user's list, which is why Load() clears it first. The text ".svg, .rss,,.kml"
// adds ".svg", ".rss" and ".kml".
void CLexaraPreferences::ParseXmlFileTypes(const QString &text)
{
    // Runs of commas separate once; an entry of blanks alone stays as an empty entry.
    for (const QString &entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        m_arrUserXmlTypes << entry.trimmed();
}

// The reverse of ParseXmlFileTypes(). Commas are not escaped, so an entry must not contain one: it
// would come back as two.
QString CLexaraPreferences::JoinXmlFileTypes() const
{
    return m_arrUserXmlTypes.join(QLatin1Char(','));
}

// Gives a label and a pattern list, each ended by a bar. With the default types alone that is "XML
// Files (.xml,.xsl,.xslt,.xsd,.xdr)|*.xml;*.xsl;*.xslt;*.xsd;*.xdr|".
QString CLexaraPreferences::GetOpenFileFilter() const
{
    QStringList types;
    GetAllXmlFileTypes(types);
    QStringList patterns;
    // The star goes straight before the entry, so a type needs its own dot: "svg" would give
    // "*svg".
    for (const QString &type : types)
        patterns << QLatin1Char('*') + type;
    return QStringLiteral("XML Files (") + types.join(QLatin1Char(',')) + QStringLiteral(")|")
           + patterns.join(QLatin1Char(';')) + QLatin1Char('|');
}
