#pragma once

#include "platform/settings/RegistryTypes.h"

#include <QChar>
#include <QFont>
#include <QString>
#include <QStringList>

// The user's settings for the whole program: view tabs, panes, tree node kinds, the source
// view's look, text import defaults, validation and the extensions that count as XML. The
// application holds one, loads it at start-up and saves it at exit.
class CLexaraPreferences
{
public:
    CLexaraPreferences();

    // Both do nothing while no application object exists.
    void Load();
    void Save() const;

    quint32 GetElementColor() const { return m_crElement; }
    quint32 GetAttrNameColor() const { return m_crAttrName; }
    quint32 GetAttrValueColor() const { return m_crAttrValue; }
    quint32 GetCDATASectionColor() const { return m_crCDATA; }
    quint32 GetCommentColor() const { return m_crComment; }
    quint32 GetPIColor() const { return m_crPI; }
    void SetColors(quint32 element, quint32 attrName, quint32 attrValue, quint32 cdata, quint32 comment, quint32 pi);

    void GetSourceViewFont(QFont &font) const;
    // A null font changes nothing.
    void SetSourceViewFont(const QFont *font);

    void GetUserXmlFileTypes(QStringList &types) const;
    void SetUserXmlFileTypes(const QStringList &types);
    void GetDefaultXmlFileTypes(QStringList &types) const;
    void GetAllXmlFileTypes(QStringList &types) const;
    // Appends the entries of a stored comma-separated list, each trimmed, to the user's types.
    void ParseXmlFileTypes(const QString &text);
    QString JoinXmlFileTypes() const;
    // The File Open filter entry for every XML extension: "XML Files (...)|*...;*...|".
    QString GetOpenFileFilter() const;

    bool operator==(const CLexaraPreferences &other) const = default;

    bool m_bValidateOnLoad = false;
    // Whether documents may have their DTDs, entities and schemas read over http(s).
    bool m_bReadNetwork = false;
    int m_nDefaultSchema = 0; // 0 XSD, 1 XDR
    bool m_bShowTreeView = true;
    bool m_bShowSourceView = true;
    bool m_bShowPreview = true;
    bool m_bShowSchemaView = true;
    bool m_bShowDTDView = true;
    bool m_bShowProjectFolder = true;
    bool m_bShowDTDElements = true;
    // Node kinds: false shows the kind as tree items, true as rows of the property grid.
    bool m_bTreeAttributes = false;
    bool m_bTreeCDATA = false;
    bool m_bTreeComments = false;
    bool m_bTreePI = false;
    bool m_bTreeText = false;
    bool m_bFormatSource = true;
    bool m_bShowLineNumbers = true;
    bool m_bShowWhiteSpace = false;
    int m_nTabSize = 1;
    bool m_bHeaderInFirstRow = true;
    int m_nMapAs = 1;                       // imported fields become 0 elements, 1 attributes
    QChar m_chDelimiter = QLatin1Char(','); // a Latin-1 character
    QString m_strRootName = QStringLiteral("RecordSet");
    QString m_strRecordName = QStringLiteral("Record");
    // Colours are 0x00BBGGRR.
    quint32 m_crElement = 0xFF0000;
    quint32 m_crAttrName = 0x000000;
    quint32 m_crAttrValue = 0x0000FF;
    quint32 m_crCDATA = 0x008080;
    quint32 m_crComment = 0x808080;
    quint32 m_crPI = 0x808000;
    QStringList m_arrDefaultXmlTypes;
    QStringList m_arrUserXmlTypes;
    HKEY m_hKeyRoot = HKEY_CURRENT_USER;
    QFont m_fontSourceView;

private:
    void LoadSourceViewLook();
    void SaveSourceViewLook() const;
    void CreateSourceViewKey() const;
};
