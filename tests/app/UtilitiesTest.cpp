/*
 * Tests the utility windows reached from the main window's menus: the contest calendars, the help
 * window with its printing and links, the about box and web command, the Monaco font check and
 * install, and the Swedish texts on Qt's own message boxes. Each slot builds a MainWindowFixture,
 * triggers a menu command by its path, and inspects the window it opens through accessors such as
 * utilities().calendar and help(). Links are caught by routing the https scheme to a UrlCatcher,
 * so no browser starts. The font install runs against temporary XDG folders set through ScopedEnv,
 * which restores each variable when it goes out of scope. RenamedToMonaco builds a real font that
 * the font database reports as Monaco.
 */
#include "MainWindowFixture.h"

#include "platform/QtDialogs.h"
#include "platform/SwedishQtTexts.h"
#include "utilities/Addresses.h"
#include "utilities/TfrmHelp.h"
#include "utilities/TfrmKalender.h"
#include "utilities/UtilityWindows.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>

#include <cstdint>
#include <fstream>

using namespace tarvo;
using namespace tarvo::test;

namespace fs = std::filesystem;

// What the desktop's URL handler is handed, in place of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to open, in arrival order; the tests compare the whole list, so an extra or
    // a missing open fails.
    QList<QUrl> opened;
public slots:
    // Must stay a slot, because QDesktopServices::setUrlHandler calls it by the method name
    // "open", passed as a string.
    void open(const QUrl& url) { opened << url; }
};

namespace {

QString Cell(const TCalendarWindow& w, int row, int column) {
    // Returns an empty string for a cell with no item, so an unfilled cell compares as empty
    // instead of dereferencing null.
    const QTableWidgetItem* item = w.grid()->item(row, column);
    return item != nullptr ? item->text() : QString();
}

QStringList Column(const TCalendarWindow& w, int column) {
    // One entry per grid row, read from top to bottom.
    QStringList cells;
    for (int r = 0; r < w.grid()->rowCount(); ++r)
        cells << Cell(w, r, column);
    return cells;
}

QStringList Headers(const TCalendarWindow& w) {
    // Expects every column to have a horizontal header item.
    QStringList headers;
    for (int c = 0; c < w.grid()->columnCount(); ++c)
        headers << w.grid()->horizontalHeaderItem(c)->text();
    return headers;
}

QStringList Texts(const QWidget& w) {
    // findChildren searches at any depth, so this collects every QLabel under the widget; a
    // rich-text label's text still holds its markup, which is how the link label is found later.
    QStringList texts;
    for (const QLabel* label : w.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

std::vector<std::string> AskedTexts(const ScriptedDialogs& dialogs) {
    // Keeps only the message texts, in the order they were asked; kind and buttons are checked
    // separately where they matter.
    std::vector<std::string> texts;
    for (const auto& a : dialogs.asked)
        texts.push_back(a.text);
    return texts;
}

std::string Bytes(const fs::path& file) {
    // Reads the whole file as raw bytes; a file that cannot be opened yields no characters and so
    // an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of a TrueType font whose name table calls its family "Monaco": the font tests'
// own Monaco, since none ships with the program.
std::string RenamedToMonaco(const std::string& font) {
    // Reads a big-endian 16-bit value from the source font, the byte order TrueType uses for every
    // field.
    const auto get16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(font[at]) << 8 |
                                     static_cast<unsigned char>(font[at + 1]));
    };
    // The new name table: a 6-byte header, 12 bytes per name record, then the string storage.
    std::string names;
    // Appends v as two bytes, high byte first.
    const auto put16 = [](std::string& out, unsigned v) {
        out += static_cast<char>(v >> 8 & 0xFF);
        out += static_cast<char>(v & 0xFF);
    };
    // Family, subfamily, full name and PostScript name, for Windows in Unicode.
    const std::pair<unsigned, std::string> entries[] = {
        {1, "Monaco"}, {2, "Regular"}, {4, "Monaco"}, {6, "Monaco"}};
    // String storage is built separately, because each record needs its string's offset within the
    // storage before the records and storage are joined.
    std::string strings;
    // Header: format 0, the record count 4, and the storage offset 6 + 12 × 4 = 54.
    put16(names, 0);
    put16(names, static_cast<unsigned>(std::size(entries)));
    put16(names, static_cast<unsigned>(6 + 12 * std::size(entries)));
    for (const auto& [id, text] : entries) {
        // Each record is platform, encoding, language, name ID, byte length and offset into
        // storage. Strings are UTF-16 big-endian, two bytes per character, so the four strings sit
        // at offsets 0, 12, 26 and 38, with lengths 12, 14, 12 and 12.
        for (unsigned v : {3u, 1u, 0x409u, id, static_cast<unsigned>(2 * text.size()),
                           static_cast<unsigned>(strings.size())})
            put16(names, v);
        // Each ASCII character becomes a zero high byte followed by the character itself.
        for (char c : text)
            put16(strings, static_cast<unsigned char>(c));
    }
    names += strings;
    // Here the table is 54 + 50 = 104 bytes. Padding to a multiple of 4 keeps the word-by-word
    // checksum below inside the string, and lets the table end on a word boundary.
    names.resize((names.size() + 3) / 4 * 4, '\0');

    std::string out = font;
    // The font is padded first, so the appended table starts at a 4-byte aligned offset, as the
    // font format expects.
    out.resize((out.size() + 3) / 4 * 4, '\0');
    const std::size_t offset = out.size();
    out += names;
    // The table's checksum: the sum of its big-endian 32-bit words.
    std::uint32_t sum = 0;
    // Sums the 32-bit words in uint32 arithmetic, so a carry past 32 bits wraps as the checksum
    // needs.
    for (std::size_t i = 0; i < names.size(); i += 4)
        sum += static_cast<std::uint32_t>(static_cast<unsigned char>(names[i])) << 24 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(names[i + 1])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(names[i + 2])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(names[i + 3]));
    // Overwrites four bytes of the output at the given position, big-endian.
    const auto put32At = [&out](std::size_t at, std::uint32_t v) {
        for (int b = 0; b < 4; ++b)
            out[at + static_cast<std::size_t>(b)] = static_cast<char>(v >> (24 - 8 * b) & 0xFF);
    };
    // numTables sits at byte 4 of the font, and the 16-byte directory records start at byte 12:
    // tag, checksum, offset, length. Only the record tagged name is pointed at the appended table;
    // the old name table's bytes stay in the file, but the directory no longer points to them.
    for (unsigned t = 0; t < get16(4); ++t) {
        const std::size_t entry = 12 + 16 * t;
        if (font.compare(entry, 4, "name") != 0)
            continue;
        put32At(entry + 4, sum);
        put32At(entry + 8, static_cast<std::uint32_t>(offset));
        put32At(entry + 12, static_cast<std::uint32_t>(names.size()));
    }
    return out;
}

// The main window restarted with the shipped help texts in its data folder, as installed.
void ShipHelp(MainWindowFixture& f) {
    // The copy must come before Start, so the restarted window sees the help folder from the
    // moment it is built.
    fs::copy(fs::path(TARVO_DATA_DIR) / "Help", f.dataFolder() / "Help");
    f.Start();
}

// An environment variable set for one test and put back after it.
class ScopedEnv {
public:
    // Records whether the variable existed, and its old value, before overwriting it, so the
    // destructor can tell an empty old value from an unset one.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    // A variable that was unset is removed again, rather than left set to an empty value.
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; every caller here passes a
    // string literal.
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

class UtilitiesTest : public QObject {
    Q_OBJECT

private slots:
    // A new user opens each calendar from "Visa": the current year's dates, the columns and
    // the texts of each window.
    void calendarsOpenFromTheMenuAtTheCurrentYear() {
        MainWindowFixture f; // the clock stands in 2026
        f.frm->show();
        f.MenuAction({"&Visa", "MånadsTest Kalender"})->trigger();
        auto* mt = f.frm->utilities().calendar(ContestCalendar::MT);
        QVERIFY(mt != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(mt));
        // The calendar is modeless, so the main window stays usable while it is open.
        QVERIFY(!mt->isModal());
        QCOMPARE(mt->yearSpin()->value(), 2026);
        QCOMPARE(mt->yearSpin()->minimum(), 1900);
        QCOMPARE(mt->yearSpin()->maximum(), 9999);
        QCOMPARE(mt->yearSpin()->font().families().value(0), QStringLiteral("Monaco"));
        QVERIFY(mt->yearSpin()->font().bold());
        QCOMPARE(mt->heading()->text(), QStringLiteral("MT Söndagar - UTC tider"));
        QCOMPARE(Headers(*mt), (QStringList{"Månad", "Datum", "CW", "SSB"}));
        QCOMPARE(Column(*mt, 0),
                 (QStringList{"Januari", "Februari", "Mars", "April", "Maj", "Juni", "Juli",
                              "Augusti", "September", "Oktober", "November", "December"}));
        QCOMPARE(Cell(*mt, 0, 1), QStringLiteral("2026-01-18"));
        // The time texts are compared character for character, so any reformatting of the
        // calendar's time strings fails here.
        QCOMPARE(Cell(*mt, 0, 2), QStringLiteral("14:00 - 15.00"));
        QCOMPARE(Cell(*mt, 1, 2), QStringLiteral("15:15 - 16:15"));
        QCOMPARE(Cell(*mt, 1, 3), QStringLiteral("14:00 - 15.00"));
        QVERIFY(mt->grid()->editTriggers() == QAbstractItemView::NoEditTriggers);

        f.MenuAction({"&Visa", "NAC 144 MHz Kalender"})->trigger();
        auto* nac144 = f.frm->utilities().calendar(ContestCalendar::Nac144);
        QVERIFY(nac144 != nullptr && nac144->isVisible());
        QCOMPARE(nac144->heading()->text(), QStringLiteral("NAC 144 MHz Tisdagar - svenska tider"));
        QCOMPARE(Cell(*nac144, 0, 1), QStringLiteral("2026-01-06"));
        QCOMPARE(Cell(*nac144, 0, 2), QStringLiteral("19:00 - 23:00"));
        QCOMPARE(Cell(*nac144, 0, 3), QStringLiteral("19:00 - 23.00"));
        // The organiser's address must appear among the window's label texts.
        QVERIFY(Texts(*nac144).join('\n').contains(QString::fromLatin1(Nac144Address)));
        // The organiser's link goes to the browser.
        UrlCatcher catcher;
        // Routing https to the catcher keeps the click from reaching a real browser; the handler
        // is removed again before the catcher goes out of scope.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QVERIFY(QTest::qWaitForWindowExposed(nac144));
        // Clicks 4 px from the left edge, at half height, of each label whose text holds a link,
        // so the label's own link activation passes the URL on.
        for (QLabel* label : nac144->findChildren<QLabel*>())
            if (label->text().contains("href"))
                QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
        QDesktopServices::unsetUrlHandler("https");
        // Exactly one URL opened, so a single label carries a link, and it goes to the NAC 144
        // address.
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(Nac144Address)}));

        f.MenuAction({"&Visa", "NAC 28 MHz Kalender"})->trigger();
        auto* nac28 = f.frm->utilities().calendar(ContestCalendar::Nac28);
        QVERIFY(nac28 != nullptr && nac28->isVisible());
        QCOMPARE(nac28->heading()->text(), QStringLiteral("NAC 28 MHz Torsdagar"));
        QCOMPARE(Headers(*nac28), (QStringList{"Månad", "Datum"}));
        QCOMPARE(Cell(*nac28, 0, 1), QStringLiteral("2026-01-01"));
        const QStringList texts = Texts(*nac28);
        // Each text must match a whole label exactly, trailing spaces included.
        for (const char* text :
             {"OBS! Svenska tider anges ", "CW  (A) 19.00 - 20.00 ", "SSB (B) 20.00 - 21.00 ",
              "FM  (C) 21.00 - 22.00 ", "Digi(D) 22.00 - 23.00 ", "Regler, resultat mm.", "se"})
            QVERIFY2(texts.contains(QString::fromLatin1(text)), text);
        QVERIFY(texts.join('\n').contains(QString::fromLatin1(Nac28Address)));

        // Asked again, the same window comes forward; "&Stäng" closes it.
        f.MenuAction({"&Visa", "MånadsTest Kalender"})->trigger();
        // The utilities object keeps one window per calendar, so the same pointer comes back
        // instead of a new window.
        QCOMPARE(f.frm->utilities().calendar(ContestCalendar::MT), mt);
        QTest::mouseClick(mt->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
        QVERIFY(!mt->isVisible());
    }

    // "20" typed into the year box leaves the grid as it was; "2009" refills it.
    void typingAYearRefillsOnlyWhenComplete() {
        MainWindowFixture f;
        f.frm->show();
        f.MenuAction({"&Visa", "MånadsTest Kalender"})->trigger();
        auto* mt = f.frm->utilities().calendar(ContestCalendar::MT);
        // Waits for the calendar to become active, so the key clicks reach the spin box.
        QVERIFY(QTest::qWaitForWindowActive(mt));
        const QStringList shown2026 = Column(*mt, 1);
        QSpinBox* spin = mt->yearSpin();
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, "20");
        // The spin box's inner line edit shows the partial text, while the value and the grid keep
        // the old year.
        QCOMPARE(spin->findChild<QLineEdit*>()->text(), QStringLiteral("20"));
        QCOMPARE(Column(*mt, 1), shown2026);
        QTest::keyClicks(spin, "09");
        // The fourth digit completes the year, so the value is taken and the grid is refilled.
        QCOMPARE(spin->value(), 2009);
        QCOMPARE(Cell(*mt, 0, 1), QStringLiteral("2009-01-18"));
        QCOMPARE(Cell(*mt, 9, 1), QStringLiteral("2009-10-18"));
        // Up steps the year by one and refills the grid at once.
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(Cell(*mt, 0, 1), QStringLiteral("2010-01-17"));
        // The locale does not change how a date reads.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        spin->setValue(1908);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(Cell(*mt, 0, 1), QStringLiteral("1908-01-12"));
    }

    // Without its help files the window says so and keeps its first caption.
    void helpWithoutItsFiles() {
        MainWindowFixture f;
        f.frm->show();
        f.MenuAction({"&Hjälp", "Hjälp"})->trigger();
        TfrmHelp* help = f.frm->utilities().help();
        QVERIFY(help != nullptr && help->isVisible());
        // The help window stays on top of the main window.
        QVERIFY(help->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(AskedTexts(f.dialogs),
                 (std::vector<std::string>{"Hjälpfil finns inte på sin plats!"}));
        QCOMPARE(help->windowTitle(), QStringLiteral("Snabbhjälp"));
        QVERIFY(help->edHelp()->toPlainText().isEmpty());
    }

    // The shipped help, copied into a new user's program folder: each button shows its
    // file with the picture beside it; a file gone missing leaves the text shown.
    void helpShowsTheShippedTexts() {
        MainWindowFixture f;
        ShipHelp(f);
        QVERIFY(fs::exists(f.appFolder() / "Help" / "Help.html"));
        f.frm->show();
        f.MenuAction({"&Hjälp", "Hjälp"})->trigger();
        TfrmHelp* help = f.frm->utilities().help();
        QVERIFY(f.dialogs.asked.empty());
        QCOMPARE(help->windowTitle(), QStringLiteral("Tarvo Ver 0.981 - 12 Januari 2008"));
        QVERIFY(help->edHelp()->isReadOnly());
        QVERIFY(help->edHelp()->toPlainText().contains(QStringLiteral("Inmatningsraden")));
        QCOMPARE(help->shownFile(), f.appFolder() / "Help" / "Help.html");
        // loadResource resolves the image name the way the browser does when painting, so a
        // non-empty result means the picture beside the shown file was found.
        const QVariant picture =
            help->edHelp()->loadResource(QTextDocument::ImageResource, QUrl("inmatning.png"));
        QVERIFY(!picture.toByteArray().isEmpty());

        QTest::mouseClick(help->findChild<QPushButton*>("btnVerktyg"), Qt::LeftButton);
        QVERIFY(help->edHelp()->toPlainText().contains(QStringLiteral("Kalendrar")));
        QCOMPARE(help->shownFile(), f.appFolder() / "Help" / "Verktyg.html");

        // With the simulator's file removed, its button must report the missing file, keep the
        // previous text, and still report Verktyg.html as shown.
        fs::remove(f.appFolder() / "Help" / "MorseRunner.html");
        const QString before = help->edHelp()->toPlainText();
        QTest::mouseClick(help->findChild<QPushButton*>("btnSimulator"), Qt::LeftButton);
        QCOMPARE(AskedTexts(f.dialogs),
                 (std::vector<std::string>{"Hjälpfil finns inte på sin plats!"}));
        QCOMPARE(help->edHelp()->toPlainText(), before);
        QCOMPARE(help->shownFile(), f.appFolder() / "Help" / "Verktyg.html");

        QTest::mouseClick(help->findChild<QPushButton*>("btnStart"), Qt::LeftButton);
        QCOMPARE(help->shownFile(), f.appFolder() / "Help" / "Help.html");
        QTest::mouseClick(help->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
        QVERIFY(!help->isVisible());
    }

    // "Skriv &Ut" prints the shown text under its path; a cancelled dialog prints nothing.
    void helpPrintsToPdf() {
        MainWindowFixture f;
        ShipHelp(f);
        f.frm->show();
        f.MenuAction({"&Hjälp", "Hjälp"})->trigger();
        TfrmHelp* help = f.frm->utilities().help();
        const QString pdf = f.dir.filePath("help.pdf");
        QString title;
        // askPrinter is given the printer before printing. Returning false cancels, so no PDF may
        // be written; the title is recorded in either case.
        help->askPrinter = [&](QPrinter& printer) {
            title = printer.docName();
            return false;
        };
        QPushButton* print = help->findChild<QPushButton*>("btnPrint");
        QCOMPARE(print->text(), QStringLiteral("Skriv &Ut"));
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY(!QFile::exists(pdf));
        // This time the callback sends the printer's output to a PDF file and agrees to print.
        help->askPrinter = [&](QPrinter& printer) {
            title = printer.docName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        QTest::mouseClick(print, Qt::LeftButton);
        // The printed document is named by the full path of the shown file.
        QCOMPARE(title, QString::fromStdString((f.appFolder() / "Help" / "Help.html").string()));
        const std::string bytes = Bytes(pdf.toStdString());
        // The file must begin with the PDF signature and be larger than 2000 bytes.
        QVERIFY(bytes.starts_with("%PDF"));
        QVERIFY(bytes.size() > 2000);
    }

    // A link to the web in a help text goes to the browser, one to another help file stays.
    void helpLinksOpenInTheBrowser() {
        MainWindowFixture f;
        ShipHelp(f);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        f.frm->show();
        f.MenuAction({"&Hjälp", "Hjälp"})->trigger();
        TfrmHelp* help = f.frm->utilities().help();
        QTest::mouseClick(help->findChild<QPushButton*>("btnVerktyg"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QTextBrowser* browser = help->edHelp();
        // Finds the text and moves the cursor two characters into it, so the point lies inside the
        // link rather than on its edge. It then scrolls the cursor into view and clicks the centre
        // of its rectangle on the viewport, where the browser handles link clicks.
        const auto clickText = [&](const QString& text) {
            QTextCursor at = browser->document()->find(text);
            QVERIFY(!at.isNull());
            at.setPosition(at.selectionStart() + 2);
            browser->setTextCursor(at);
            browser->ensureCursorVisible();
            const QPoint p = browser->cursorRect(at).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, p);
        };
        clickText(QString::fromLatin1(TarvoWebAddress));
        // QTRY because the browser may hand the link on after the click has been processed.
        QTRY_COMPARE(catcher.opened, (QList<QUrl>{QUrl(TarvoWebAddress)}));
        QCOMPARE(help->shownFile(), f.appFolder() / "Help" / "Verktyg.html");
        clickText(QStringLiteral("Att komma igång"));
        // A link to another help file loads it in place, and the catcher still holds only the
        // single web link.
        QTRY_VERIFY(browser->source().toString().endsWith("Help.html"));
        QCOMPARE(catcher.opened.size(), 1);
        QDesktopServices::unsetUrlHandler("https");
    }

    void aboutBoxAndWebPage() {
        MainWindowFixture f;
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        f.frm->show();
        f.MenuAction({"&Hjälp", "&Om programmet"})->trigger();
        QCOMPARE(f.dialogs.asked.size(), std::size_t{1});
        // The about text begins with the program name, then the version line.
        QVERIFY(f.dialogs.asked[0].text.starts_with("Tarvo\n\nVer 0.981 - 12 Januari 2008\n"));
        QVERIFY(f.dialogs.asked[0].text.find("fritt att använda") != std::string::npos);
        QCOMPARE(f.dialogs.asked[0].kind, DlgKind::Information);
        QCOMPARE(f.dialogs.asked[0].buttons, DlgButtons::Ok);
        f.MenuAction({"&Hjälp", "Öppna Tarvo webbplats"})->trigger();
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(TarvoWebAddress)}));
        QDesktopServices::unsetUrlHandler("https");
    }

    void checkMonacoFont() {
        // Skipped where Monaco is already installed, because the check would then report the font
        // as present.
        if (QFontDatabase::families().contains("Monaco"))
            QSKIP("this machine has Monaco");
        MainWindowFixture f;
        f.frm->show();
        f.MenuAction({"V&erktyg", "Check Monaco Font"})->trigger();
        QCOMPARE(AskedTexts(f.dialogs),
                 (std::vector<std::string>{"Font <Monaco> är inte istallerad.\n( typsnitt med "
                                           "Strecknolla)"}));
    }

    // "Installera Monaco Font" for the user: from the program folder, not the working folder,
    // into $XDG_DATA_HOME/fonts; each failed step told, never followed by the success box.
    void installMonacoFont() {
        MainWindowFixture f;
        f.frm->show();
        const QString xdg = f.dir.filePath("xdg");
        // XDG_DATA_HOME points into the test folder, so the font lands in that folder's fonts
        // directory, which the warning text names.
        const ScopedEnv env("XDG_DATA_HOME", xdg.toLocal8Bit());
        // fc-cache's own cache too stays in the test's folder.
        const ScopedEnv cache("XDG_CACHE_HOME", f.dir.filePath("cache").toLocal8Bit());
        const fs::path fonts = fs::path(xdg.toStdString()) / "fonts";
        const std::string warning =
            "Typsnittet installeras för din användare i " + fonts.string() + ".";
        const std::string done = "Typsnittet är installerat och kan användas direkt.";
        const fs::path working = f.dir.filePath("work").toStdString();
        fs::create_directories(working);
        const QString cwd = QDir::currentPath();
        // The working folder is switched so that a Monaco.TTF placed there can be shown to be
        // ignored; the old folder is restored at the end of the test.
        QDir::setCurrent(QString::fromStdString(working.string()));
        const auto install = [&] {
            f.dialogs.asked.clear();
            f.MenuAction({"V&erktyg", "Installera Monaco Font"})->trigger();
            return AskedTexts(f.dialogs);
        };

        // No font file in the program folder, though one lies in the working folder.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                      working / "Monaco.TTF");
        auto told = install();
        // A failed step gives two messages: the warning first, then the failure.
        QCOMPARE(told.size(), std::size_t{2});
        QCOMPARE(told[0], warning);
        QCOMPARE(told[1],
                 "Typsnittsfilen " + (f.appFolder() / "Monaco.TTF").string() + " finns inte.");
        // The opening message is shown as a warning.
        QCOMPARE(f.dialogs.asked[0].kind, DlgKind::Warning);
        QVERIFY(!fs::exists(fonts / "Monaco.ttf"));

        // A file that is no font.
        std::ofstream(f.appFolder() / "Monaco.TTF") << "no font";
        told = install();
        QCOMPARE(told.size(), std::size_t{2});
        QVERIFY(told[1].find("är inget typsnitt") != std::string::npos);
        QCOMPARE(f.dialogs.asked[1].kind, DlgKind::Error);

        // fc-cache cannot be run.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                      f.appFolder() / "Monaco.TTF", fs::copy_options::overwrite_existing);
        {
            // With PATH pointing at a folder that does not exist, fc-cache cannot be found; the
            // inner block puts PATH back before the next install.
            const ScopedEnv noPath("PATH", f.dir.filePath("nowhere").toLocal8Bit());
            told = install();
        }
        QCOMPARE(told.size(), std::size_t{2});
        QVERIFY(told[1].starts_with("Kan inte köra fc-cache"));

        // The font installed and added to the running program.
        told = install();
        QCOMPARE(told, (std::vector<std::string>{warning, done}));
        QCOMPARE(Bytes(fonts / "Monaco.ttf"), Bytes(f.appFolder() / "Monaco.TTF"));

        // A font named Monaco: installed, the check finds it at once.
        std::ofstream(f.appFolder() / "Monaco.TTF", std::ios::binary | std::ios::trunc)
            << RenamedToMonaco(Bytes("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
        QCOMPARE(install(), (std::vector<std::string>{warning, done}));
        QVERIFY(QFontDatabase::families().contains("Monaco"));
        f.dialogs.asked.clear();
        f.MenuAction({"V&erktyg", "Check Monaco Font"})->trigger();
        QCOMPARE(AskedTexts(f.dialogs),
                 (std::vector<std::string>{"Font <Monaco> är redan istallerad!"}));
        QDir::setCurrent(cwd);
    }

    // Qt's own question boxes in Swedish, with the catalogue loaded as at program start.
    void questionBoxesOfferJaAndNej() {
        MainWindowFixture f; // loads Qt's Swedish texts as main() does
        QCOMPARE(AskNo(f), (QStringList{"&Ja", "&Nej"}));
    }

    // Without a catalogue the boxes stay English, and nothing complains.
    void questionBoxesWithoutACatalogue() {
        MainWindowFixture f;
        auto* swedish = qApp->findChild<TSwedishQtTranslator*>();
        QVERIFY(swedish != nullptr);
        // The translator the fixture installed is removed and deleted, so the boxes fall back to
        // Qt's English.
        QCoreApplication::removeTranslator(swedish);
        delete swedish;
        // Installing from a folder with no catalogue fails and leaves no translator behind.
        QVERIFY(!InstallSwedishQtTexts(*qApp, f.dir.filePath("no-translations")));
        QVERIFY(qApp->findChild<TSwedishQtTranslator*>() == nullptr);
        // Sorted, the English buttons read &No before &Yes.
        QCOMPARE(AskNo(f), (QStringList{"&No", "&Yes"}));
        // Installed again, so the application leaves this test with Swedish texts, as it came.
        QVERIFY(InstallSwedishQtTexts(*qApp));
    }

private:
    // The buttons of a real question box, sorted, answered with No; none when it did not
    // answer No.
    static QStringList AskNo(MainWindowFixture& f) {
        // QtDialogs shows a real QMessageBox, and message blocks in its modal loop. The zero-delay
        // timer therefore fires inside that loop, finds the box as the active modal widget,
        // records its button texts and clicks No.
        QtDialogs dialogs(f.frm.get());
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            box->button(QMessageBox::No)->click();
        });
        const DlgResult answer = dialogs.message("Vill du stänga av programmet?",
                                                 DlgKind::Confirmation, DlgButtons::YesNo);
        if (answer != DlgResult::No)
            return {};
        // Sorting keeps the comparison independent of the platform's button order: &Ja comes
        // before &Nej.
        buttons.sort();
        return buttons;
    }
};

// The moc include compiles the meta-object code for UrlCatcher and UtilitiesTest, both of which
// are declared in this .cpp.
QTEST_MAIN(UtilitiesTest)
#include "UtilitiesTest.moc"
