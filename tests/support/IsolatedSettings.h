#pragma once

#include "platform/settings/RegistryKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// Points the user and machine settings files into a private temporary folder, so no test
// reads or writes the real user's settings. Create it before any settings are opened.
class IsolatedSettings
{
public:
    IsolatedSettings()
    {
        QStandardPaths::setTestModeEnabled(true);
        pointAt(m_folder.path());
    }

    // Points both roots at another folder (a copy of the files makes every value come from disk).
    static void pointAt(const QString &folder)
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder + QStringLiteral("/user"));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, folder + QStringLiteral("/system"));
    }

    // Copies the user's settings file to a fresh folder and reads from there from now on, so
    // every value read afterwards comes from the file, not from memory.
    void readFromCopy()
    {
        const QString file = fileOf(HKEY_CURRENT_USER);
        m_copy = std::make_unique<QTemporaryDir>();
        pointAt(m_copy->path());
        const QString copy = fileOf(HKEY_CURRENT_USER);
        QDir().mkpath(QFileInfo(copy).path());
        QFile::copy(file, copy);
    }

    // Back to the test's own folder.
    void readFromOriginal() { pointAt(m_folder.path()); }

    static QString fileOf(HKEY root) { return settings::openStore(root)->fileName(); }

    // Empties both roots between tests.
    static void clear()
    {
        for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            auto store = settings::openStore(root);
            store->clear();
            store->sync();
        }
    }

    // Writes a value straight into a root, as an installer or an administrator would.
    static void put(HKEY root, const QString &group, const QString &name, const QVariant &value)
    {
        auto store = settings::openStore(root);
        store->setValue(QString(group).replace(QLatin1Char('\\'), QLatin1Char('/')) + QLatin1Char('/') + name, value);
        store->sync();
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QTemporaryDir> m_copy;
};
