// The mail password against a real keyring (GNOME keyring on a private D-Bus session).
#include "settings/KeyringSecrets.h"
#include "support/ProfileFixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <iterator>

using namespace tarvo;
using namespace tarvo::test;

// Each slot builds its own keyring object under the same name, so they share whatever the keyring
// itself keeps.
class KeyringTest : public QObject {
    Q_OBJECT

private slots:
    void storesAndReadsASecret() {
        KeyringSecrets keyring(QStringLiteral("Tarvo test"));
        // The Swedish letters check that a UTF-8 value comes back byte for byte.
        QVERIFY(keyring.Write("LogMail/a.pro", "hemligt åäö"));
        QCOMPARE(keyring.Read("LogMail/a.pro"), std::optional<std::string>("hemligt åäö"));
        // A key never written reads as an empty optional, not as an empty string.
        QCOMPARE(keyring.Read("LogMail/none.pro"), std::optional<std::string>());
        QVERIFY(keyring.Available());
    }

    void anOldProfilesPasswordMovesIntoTheKeyring() {
        QTemporaryDir dir;
        TestSession s;
        KeyringSecrets keyring(QStringLiteral("Tarvo test"));
        RecordingLayout layout;
        const std::filesystem::path app = dir.path().toStdString();
        std::filesystem::create_directories(app / "Profiles");
        // The Password line holds the profile's old stored form, not the plain text compared
        // below.
        std::ofstream(app / "Profiles" / "old.pro", std::ios::binary)
            << "[LogMail]\r\nPassword=\x9E\x9D\r\n";
        TProfileStore store{s.session.Logg, s.session.Station, s.view, s.bandMode, s.life,
                            s.dialogs,      keyring,           layout, app};
        s.session.Logg.ProfileFile = "old.pro";
        // Loading moves the password three ways. It goes into Station.edPsw and into the keyring
        // under "LogMail/" plus the profile's file name. The Password line leaves the file, so
        // only the section header remains. No dialog is asked.
        store.LoadSettingsFromProfile();
        QCOMPARE(s.session.Station.edPsw, std::string("ab"));
        QCOMPARE(keyring.Read("LogMail/old.pro"), std::optional<std::string>("ab"));
        std::ifstream in(app / "Profiles" / "old.pro", std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        QCOMPARE(file, std::string("[LogMail]\r\n"));
        QVERIFY(s.dialogs.asked.empty());
    }
};

QTEST_MAIN(KeyringTest)
#include "KeyringTest.moc"
