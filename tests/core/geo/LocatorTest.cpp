/*
 * Checks the Maidenhead locator helpers: validation, the centre of a sub-square, the way back from
 * a position to its locator, and the distance and bearing between two locators, including the text
 * and rounding of the status buttons. Results are compared with known figures such as one
 * sub-square north, one degree of latitude and antipodal pairs. FakeMainView takes the place of
 * the main window, so the button text that SetQRB sets can be read back.
 */
#include "support/FakeMainView.h"

#include "geo/Locator.h"
#include "scoring/QrbButtons.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace tarvo::test {
namespace {

TEST(Locator, ValidatesSixCharacters) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"jo89ab", true},  {"JO89AB", true}, {"JO89AB12", true}, {"RR99XX", true},
                 {"AA00AA", true},  {"JO89", false},  {"SS00AA", false},  {"JO89AY", false},
                 {"JOX9AB", false}, {"", false},      {"JO8", false},     {"JO89A", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidLocator(c.text), c.valid) << c.text;
}

TEST(Locator, GivesTheCentreOfTheSubSquare) {
    // A sub-square is 1/12 degree of longitude by 1/24 of latitude, and the centre lies half a
    // sub-square in from the corner.
    EXPECT_DOUBLE_EQ(LocToLon("AA00AA"), -180 + 0.5 / 12);
    EXPECT_DOUBLE_EQ(LocToLat("AA00AA"), -90 + 0.5 / 24);
    EXPECT_DOUBLE_EQ(LocToLon("RR99XX"), 180 - 0.5 / 12);
    EXPECT_DOUBLE_EQ(LocToLat("RR99XX"), 90 - 0.5 / 24);
    // Longitude: J gives -180+9*20 = 0, 8 adds 16, W adds 22/12 and the half step adds 1/24, which
    // makes 17.875. Latitude: O gives -90+140 = 50, 9 adds 9, K adds 10/24 and 1/48 more, which
    // makes 59.4375.
    EXPECT_NEAR(LocToLon("JO89WK"), 17.875, 1e-12);
    EXPECT_NEAR(LocToLat("JO89WK"), 59.4375, 1e-12);
}

TEST(Locator, MapsPositionsBackToTheirSubSquare) {
    // The point 0,0 lies on the low corner of field JJ, square 00, so it falls into sub-square AA.
    EXPECT_EQ(LatLonToLoc(0, 0), "JJ00AA");
    // A sample of fields, of squares 0, 37 and 74, and of letters stepped by 5 and 7. Each centre
    // must map back to its own locator.
    for (const char* field : {"AA", "JO", "KP", "RR", "FN"})
        for (int square = 0; square < 100; square += 37)
            for (char sx = 'A'; sx <= 'X'; sx += 5)
                for (char sy = 'A'; sy <= 'X'; sy += 7) {
                    const std::string loc = std::string(field) + char('0' + square / 10) +
                                            char('0' + square % 10) + sx + sy;
                    EXPECT_EQ(LatLonToLoc(LocToLon(loc), LocToLat(loc)), loc);
                }
}

TEST(Locator, ComputesDistanceAndBearing) {
    TLocator l;
    FakeMainView status;
    SetQRB(l, status, "JO89WK", "JO89WK");
    EXPECT_EQ(l.Qrb, 0);
    EXPECT_EQ(l.Qtf, 0);
    EXPECT_EQ(status.buttons[Button::btnQRB], "QRB 0 km");
    EXPECT_EQ(status.buttons[Button::btnQTF], "Az °0");

    SetQRB(l, status, "JO89AA", "JO89AB"); // one sub-square north
    // One sub-square north is 1/24 degree of latitude, about 4.63 km.
    EXPECT_NEAR(l.Qrb, 4.6, 0.05);
    // A bearing due north may come out just below 360 rather than as 0.
    EXPECT_TRUE(l.Qtf == 0 || l.Qtf > 359.9) << l.Qtf;
    EXPECT_EQ(l.HisLoc, "JO89AB");
    EXPECT_NEAR(l.MyLat, LocToLat("JO89AA"), 1e-9);

    // Stockholm to Helsinki: about 400 km, a little north of east.
    CalcQrbQtf(l, "JO99BH", "KP20LE");
    EXPECT_NEAR(l.Qrb, 400, 15);
    EXPECT_NEAR(l.Qtf, 75, 5);
    // LocDistance gives the same figure that CalcQrbQtf stores in Qrb.
    EXPECT_DOUBLE_EQ(LocDistance("JO99BH", "KP20LE"), l.Qrb);
    CalcQrbQtf(l, "KP20LE", "JO99BH");
    EXPECT_NEAR(l.Qtf, 262, 5); // and back, west of south-west
    EXPECT_EQ(LocDistance("JO89WK", "JO89WK"), 0);
    // Due south takes the f <= -1 branch or its neighbour.
    CalcQrbQtf(l, "JO89MM", "JO88MM");
    EXPECT_NEAR(l.Qtf, 180, 1e-3);
    EXPECT_NEAR(l.Qrb, 111.2, 0.1); // one degree of latitude
    ClearQrbQtf(l);
    EXPECT_EQ(l.Qrb, 0);
}

// Antipodes and identical places give a finite distance and bearing, never NaN.
TEST(Locator, AntipodesAndTheSamePlaceGiveFiniteFigures) {
    const std::pair<const char*, const char*> pairs[] = {
        {"MI58RP", "DJ51RI"}, {"JO89WK", "JO89WK"}, {"AA00AA", "RR99XX"},
        {"JJ00AA", "JJ00AA"}, {"KP20LE", "KP20LE"}, {"RR99XX", "RR99XX"}};
    for (const auto& [from, to] : pairs) {
        TLocator l;
        CalcQrbQtf(l, from, to);
        EXPECT_TRUE(std::isfinite(l.Qrb) && std::isfinite(l.Qtf)) << from << " " << to;
        EXPECT_GE(l.Qtf, 0) << from << " " << to;
        EXPECT_LT(l.Qtf, 360) << from << " " << to;
    }
    // Exact antipodes of many places: half the earth's circumference.
    for (const char* loc : {"JO89WK", "KP20LE", "JJ00AA", "MI58RP", "FN31PR", "QF56OD"}) {
        // For FN31PR the shifted longitude is about -252.7, so LatLonToLoc is given a longitude
        // outside -180..180 here.
        const std::string antipode = LatLonToLoc(LocToLon(loc) - 180, -LocToLat(loc));
        TLocator l;
        CalcQrbQtf(l, loc, antipode);
        EXPECT_TRUE(std::isfinite(l.Qrb) && std::isfinite(l.Qtf)) << loc << " " << antipode;
        // Half the circumference is about 20015 km, and taking sub-square centres can land the
        // pair slightly short of that.
        EXPECT_GT(l.Qrb, 19900) << loc << " " << antipode;
    }
    const std::pair<double, int> km[] = {
        {123.01, 124}, {0.4, 1}, {0, 0}, {-3, 0}, {NAN, 0}, {INFINITY, INT_MAX}, {1e300, INT_MAX}};
    for (const auto& [distance, whole] : km)
        EXPECT_EQ(WholeKm(distance), whole) << distance;
}

TEST(Locator, RoundsTheButtonsHalfToEven) {
    // 359.6 rounds to 360 and is not wrapped to 0. The halves go to the even neighbour: 2.5 gives
    // 2, 3.5 gives 4 and 4.5 gives 4.
    EXPECT_EQ(QtfButtonText(359.6), "Az °360");
    EXPECT_EQ(QtfButtonText(2.5), "Az °2");
    EXPECT_EQ(QtfButtonText(3.5), "Az °4");
    EXPECT_EQ(QrbButtonText(4.5), "QRB 4 km");
    EXPECT_EQ(QrbButtonText(1234.51), "QRB 1235 km");
}

TEST(Locator, StoresTheDistanceWithThreeDecimals) {
    EXPECT_DOUBLE_EQ(StoredQrb(123.4564), 123.456);
    EXPECT_DOUBLE_EQ(StoredQrb(0.0004), 0.0);
    EXPECT_EQ(std::ceil(StoredQrb(123.4564)), 124); // the NAC points of it
}

TEST(Locator, TellsWhatAValidLocatorLooksLike) {
    // The bad input follows the heading, and the rest is fixed help text with CRLF line breaks.
    EXPECT_EQ(LocErrorText("JO8"),
              "Felaktig Lokatorn : JO8\r\n\r\nGiltig lokator skall ha följande format:\r\n"
              "Två bokstäver  AA..RR\r\nTvå siffror    00..99\r\nTvå bokstäver  AA..XX\r\n"
              "Dvs. lägsta lokatorn är AA00AA och högsta RR99XX\r\n\r\n"
              "Har du inte giltig lokatorn, så\r\nskriv in ett frågetecken i stället!");
}

} // namespace
} // namespace tarvo::test
