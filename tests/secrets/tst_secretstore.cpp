/*
 * Checks that a SecretStore seals text under the key file at its path, that a second store on the
 * same path can open it, and that a store on another path cannot. Sealing creates a missing key
 * file, while an unfit one is refused and left as it was. The tests share one temporary folder but
 * use different file names, so they do not depend on each other's order.
 */
#include "platform/secrets/SecretStore.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestSecretStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString keyPath(const QString &name) const { return m_folder.path() + QLatin1Char('/') + name; }

private slots:
    void sealsAndOpensWithAPrivateKeyFile()
    {
        // The folder "sub" does not exist yet, so sealing has to create it along with the key.
        const QString key = keyPath(QStringLiteral("sub/secret.key"));
        secrets::SecretStore store(key);
        // Holds letters outside ASCII, quotes and a colon, the character that also ends the
        // "secretbox:" prefix of sealed text.
        const QString password = QStringLiteral("p\u00e4ss w\u00f6rd:;\"'");
        const std::optional<QString> sealed = store.seal(password);
        QVERIFY2(sealed, qPrintable(store.error()));
        QVERIFY(secrets::SecretStore::isSealed(*sealed));
        QVERIFY(!sealed->contains(password));
        // A fresh nonce each time: the same secret never seals to the same text.
        QVERIFY(store.seal(password) != sealed);

        // Another store (a later run) opens it with the key from the file.
        secrets::SecretStore later(key);
        QCOMPARE(later.open(*sealed), password);
        // An empty secret opens to an empty string, which is a value and differs from the empty
        // optional of a failure.
        QCOMPARE(later.open(*store.seal(QString())), QString());

        struct stat info{};
        // lstat looks at the entry itself and does not follow a symbolic link.
        QCOMPARE(lstat(QFile::encodeName(key).constData(), &info), 0);
        // The mask drops the file type bits but keeps the special ones, so 0600 means read and
        // write for the owner and nothing else. The size below leaves no room for a header or a
        // line end.
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
        QCOMPARE(info.st_size, off_t(secrets::Key::Size));
    }

    void refusesWhatItCannotTrust()
    {
        secrets::SecretStore store(keyPath(QStringLiteral("a.key")));
        const QString sealed = *store.seal(QStringLiteral("secret"));

        QVERIFY(!store.open(QStringLiteral("secret")));
        QVERIFY(!secrets::SecretStore::isSealed(QStringLiteral("secret")));
        QString changed = sealed;
        // A character in the middle: near the end, only padding bits may change.
        const qsizetype middle = changed.size() / 2;
        // An A becomes B and anything else becomes A, so the character differs whatever it was.
        changed[middle] = changed.at(middle) == u'A' ? u'B' : u'A';
        QVERIFY(!store.open(changed));
        // The prefix alone is not enough: what follows must decode, and must not be missing.
        QVERIFY(!store.open(QStringLiteral("secretbox:not base64!")));
        QVERIFY(!store.open(QStringLiteral("secretbox:")));

        secrets::SecretStore otherKey(keyPath(QStringLiteral("b.key")));
        QVERIFY(!otherKey.open(sealed));
        QVERIFY(!otherKey.error().isEmpty());
    }

    // The word in each row selects the branch in the test and also ends the file name, so the rows
    // do not meet each other's files.
    void refusesAKeyFileOthersCouldRead_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::newRow("readable by others") << "mode";
        QTest::newRow("symbolic link") << "link";
        QTest::newRow("wrong size") << "size";
        QTest::newRow("a folder") << "folder";
    }

    void refusesAKeyFileOthersCouldRead()
    {
        QFETCH(QString, problem);
        const QString key = keyPath(QStringLiteral("refused-") + problem);
        const QString target = keyPath(QStringLiteral("target-") + problem);
        // In the link row the real file is the target and the key path is only a link to it.
        QFile file(problem == QLatin1String("link") ? target : key);
        if (problem == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(key));
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each row has one defect: 31 bytes is one short of the size, while the link row
            // points to a file of 32 bytes with owner-only access, so only the link can cause the
            // refusal.
            file.write(QByteArray(problem == QLatin1String("size") ? 31 : 32, 'k'));
            file.close();
            file.setPermissions(problem == QLatin1String("mode")
                                    ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                    : QFile::ReadOwner | QFile::WriteOwner);
        }
        if (problem == QLatin1String("link"))
            QVERIFY(QFile::link(target, key));
        secrets::SecretStore store(key);
        // Sealing creates a key when none exists, so this also shows that an unfit entry does not
        // count as a missing one.
        QVERIFY(!store.seal(QStringLiteral("x")));
        QVERIFY(!store.error().isEmpty());
        // Never replaced: what was there stays.
        if (problem != QLatin1String("folder"))
            QCOMPARE(QFileInfo(file.fileName()).size(), problem == QLatin1String("size") ? 31 : 32);
    }
};

LEXARA_TEST(TestSecretStore);
#include "tst_secretstore.moc"
