#pragma once

#include "platform/settings/RegistryTypes.h"

#include <QString>
#include <QStringList>

namespace dom {
class ComError;
}
class QFont;
class DTDParseException;
class HVXException;

// Static helpers of the utility library. Members live in one source file per concern.
class HVUtil
{
public:
    // Error translation. Each overload throws a fresh HVXException and never returns.
    //
    // The library's contract: loaders, validators, generators, database functions, the tree
    // walk, the tree label rename and the element builders' attribute step are the "catching"
    // group. Each wraps its whole body in one try with four handlers, in this order:
    //   catch (const DTDParseException &e) { HVUtil::ThrowAgain(e); }
    //   catch (const dom::ComError &e)      { HVUtil::ThrowAgain(e); }
    //   catch (const HVXException &e)       { HVUtil::ThrowAgain(e); }
    //   catch (...)                         { HVUtil::ThrowAgain(); }
    // so only HVXException leaves them. Everything else (lookups, XPath selection, element
    // builders' naming step, tree-control members, every HVUtil function) lets dom::ComError
    // pass to the caller unchanged. LEXARA_CATCH_AND_RETHROW below is that handler block.
    [[noreturn]] static void ThrowAgain(const dom::ComError &error);
    [[noreturn]] static void ThrowAgain(const DTDParseException &error);
    [[noreturn]] static void ThrowAgain(const HVXException &error);
    [[noreturn]] static void ThrowAgain();

    // The text the ComError overload throws; shared with the command handlers' message boxes.
    static QString ComErrorText(const dom::ComError &error);

    // File kinds, by the last letters of the name (any case; no dot required).
    static bool IsXMLFile(const QString &path);
    static bool IsDTDFile(const QString &path);
    static bool IsXSDFile(const QString &path);
    static bool IsXDRFile(const QString &path);
    static bool IsXSLFile(const QString &path);
    static bool IsTEXTFile(const QString &path);
    static bool IsEXCELFile(const QString &path);

    // File tests. IsFileOpen: the existing file cannot be opened for reading or is in use
    // elsewhere (false for a missing file). IsFileValid: the existing file can be opened for
    // writing and is not in use elsewhere.
    static bool IsFileOpen(const QString &path);
    static bool IsFileValid(const QString &path);
    // The file's text with "\r\n" read as "\n"; empty when it cannot be read.
    static QString ReadFileIntoString(const QString &path);
    // Makes that one folder (no intermediate folders) and answers the path; failures are silent.
    static QString CreateDir(const QString &path);

    // Paths; "/" and "\" both separate folders.
    static QString GetFileDirfromFilePath(const QString &path);
    static QString GetFileNamefromFilePath(const QString &path);
    static QString ChangeFileExtension(const QString &path, const QString &extension, const QString &suffix);
    static QString StripFileExtension(const QString &path);

    // Registry values. A key is opened, never created: writes into a missing key fail.
    static QString GetRegKeyEx(HKEY root, const QString &subkey, const QString &valueName);
    static long SetRegKeyEx(HKEY root, const QString &subkey, const QString &valueName, const QString &text);
    static quint32 GetRegKeyBinary(HKEY root, const QString &subkey, const QString &valueName);
    static long SetRegKeyBinary(HKEY root, const QString &subkey, const QString &valueName, bool flag);
    static quint32 ReadProfileColor(HKEY root, const QString &subkey, const QString &valueName, quint32 defaultColor);
    static bool WriteProfileColor(HKEY root, const QString &subkey, const QString &valueName, quint32 color);
    static bool ReadProfileFont(HKEY root, const QString &subkey, const QString &valueName, QFont *font);
    static bool WriteProfileFont(HKEY root, const QString &subkey, const QString &valueName, const QFont *font);

    // Small text helpers.
    static QString SQLKeywords();
    QString AsciiToBSTR(const QByteArray &text) const;
    float StrTof(const QString &text) const;
    int StrToIntA(const QString &text) const;
    static bool CheckIfFileNameIsURL(const QString &text);
    static int FindTokenStringLocation(const QString &list, const QString &token, QChar separator);
    // The remote name of the network share mounted at the given folder; empty when none is.
    static QString GetNetworkPathFromMapDrive(const QString &drive);

    // Programs and web pages. A failed start beeps and throws HVXException ("Can't open link:").
    // GetRegKey reads a key's default value. The browser lookups answer the browser recorded
    // in the user's settings while it is installed, else the first one found on the search
    // path (recorded then): the desktop's default browser (xdg-open), then another browser.
    static long GetRegKey(HKEY root, const QString &subkey, QString &value);
    static QString GetIEPath();
    static QString GetNetscapePath();
    // Starts the program with exactly these arguments: no shell, nothing split or quoted.
    static bool LaunchExe(const QString &program, const QStringList &arguments = {});
    [[noreturn]] static void ReportWinExecError(int code);
    static bool OpenWebPage(const QString &url);

private:
    static bool CheckFileExtension(const QString &path, const QString &extension);
};

#define LEXARA_CATCH_AND_RETHROW                                                                                       \
    catch (const DTDParseException &e)                                                                                 \
    {                                                                                                                  \
        HVUtil::ThrowAgain(e);                                                                                         \
    }                                                                                                                  \
    catch (const dom::ComError &e)                                                                                     \
    {                                                                                                                  \
        HVUtil::ThrowAgain(e);                                                                                         \
    }                                                                                                                  \
    catch (const HVXException &e)                                                                                      \
    {                                                                                                                  \
        HVUtil::ThrowAgain(e);                                                                                         \
    }                                                                                                                  \
    catch (...)                                                                                                        \
    {                                                                                                                  \
        HVUtil::ThrowAgain();                                                                                          \
    }
