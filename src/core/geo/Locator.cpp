/*
 * Converts six-character Maidenhead locators to the centre of their sub-square in degrees,
 * converts positions back to locators, and computes the great-circle distance and initial bearing
 * between two positions. CalcQrbQtf converts both locators, keeps the positions in degrees in a
 * TLocator, and lets GreatCircle fill Qrb in km and Qtf in degrees. LocDistance gives the same
 * distance without touching a TLocator. The conversions do not validate their input:
 * IsValidLocator is the separate check, and a missing character reads as code 0.
 */
#include "geo/Locator.h"

#include "text/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarvo {

namespace {

struct TCharRange {
    char First;
    char Last;
};
constexpr TCharRange FieldLetters{'A', 'R'};
constexpr TCharRange Digits{'0', '9'};
constexpr TCharRange SubLetters{'A', 'X'};
// Kilometres per degree of arc; multiplied with DegPerRad it turns a central angle in radians into
// km.
constexpr double KmPerDegree = 111.2;
constexpr double DegPerRad = 57.29577951308232;
constexpr double RadPerDeg = 3.14159265358979323846 / 180.0;

// Returns false past the end of the text, so a short text fails the check instead of being read
// out of bounds.
bool At(std::string_view text, std::size_t i, TCharRange allowed) {
    if (i >= text.size())
        return false;
    const char c = AsciiUpper(text[i]);
    return c >= allowed.First && c <= allowed.Last;
}

// A missing character counts as 0, which gives a far-off position rather than a read past the end.
int Code(std::string_view loc, std::size_t i) {
    return i < loc.size() ? static_cast<unsigned char>(loc[i]) : 0;
}

// Steps 2 and 3 of the great circle: the central angle in radians, with arccos taken as
// atan2(sqrt(1 - x^2), x).
double CentralAngle(double lat1, double lon1, double lat2, double lon2) {
    // Spherical law of cosines for the cosine of the central angle.
    const double cosine =
        std::cos(lon2 - lon1) * std::cos(lat2) * std::cos(lat1) + std::sin(lat2) * std::sin(lat1);
    // Rounding takes an antipode just past -1, where the root would be NaN.
    const double x = std::clamp(cosine, -1.0, 1.0);
    return std::atan2(std::sqrt(1 - x * x), x);
}

} // namespace

// Letters are upper-cased before the test, so "jo65ha" passes.
bool IsValidLocator(std::string_view text) {
    return At(text, 0, FieldLetters) && At(text, 1, FieldLetters) && At(text, 2, Digits) &&
           At(text, 3, Digits) && At(text, 4, SubLetters) && At(text, 5, SubLetters);
}

std::string LocErrorText(std::string_view text) {
    return "Felaktig Lokatorn : " + std::string(text) +
           "\r\n\r\nGiltig lokator skall ha följande format:\r\n"
           "Två bokstäver  AA..RR\r\n"
           "Två siffror    00..99\r\n"
           "Två bokstäver  AA..XX\r\n"
           "Dvs. lägsta lokatorn är AA00AA och högsta RR99XX\r\n\r\n"
           "Har du inte giltig lokatorn, så\r\n"
           "skriv in ett frågetecken i stället!";
}

void ShowLocError(Dialogs& dialogs, std::string_view text) {
    dialogs.message(LocErrorText(text), DlgKind::Warning, DlgButtons::Ok, "Ogiltig Lokator!");
}

// Uses the raw character codes, so the letters must already be upper case. Example "JO65HA": J
// gives 9*20-180 = 0, 6 gives 12, and H gives (72-64.5)/12 = 0.625, for 12.625.
double LocToLon(std::string_view loc) {
    return (Code(loc, 0) - 'A') * 20 - 180 + (Code(loc, 2) - '0') * 2 + (Code(loc, 4) - 64.5) / 12;
}

// Example "JO65HA": O gives 14*10-90 = 50, 5 gives 5, and A gives (65-64.5)/24 ≈ 0.021, for about
// 55.021.
double LocToLat(std::string_view loc) {
    return (Code(loc, 1) - 'A') * 10 - 90 + (Code(loc, 3) - '0') + (Code(loc, 5) - 64.5) / 24;
}

// Identical points return early, so a zero central angle never divides by sin(d) below.
void GreatCircle(TLocator& l, double lat1, double lon1, double lat2, double lon2) {
    if (lat1 == lat2 && lon1 == lon2) {
        l.Qrb = 0;
        l.Qtf = 0;
        return;
    }
    const double d = CentralAngle(lat1, lon1, lat2, lon2);
    // The angle in degrees times 111.2 km; a quarter circle (90 degrees) gives 10008 km.
    l.Qrb = d * KmPerDegree * DegPerRad;
    // The cosine of the bearing. A zero sin(d) or cos(lat1) gives an infinity, caught by the tests
    // below, or NaN.
    const double f =
        (std::sin(lat2) - std::cos(d) * std::sin(lat1)) / (std::sin(d) * std::cos(lat1));
    // At the antipode every bearing leads there: north is as good as any.
    if (f >= 1 || std::isnan(f)) {
        l.Qtf = 0;
    } else if (f <= -1) {
        l.Qtf = 180;
    } else {
        // a is the arccos of f, from 0 to 180 degrees. A negative sine means the second point lies
        // east, so the bearing is a; otherwise it is 360 - a.
        const double a = std::atan2(std::sqrt(1 - f * f), f) * DegPerRad;
        l.Qtf = std::sin(lon1 - lon2) < 0 ? a : 360 - a;
    }
}

// Only HisLoc is stored; MyLoc keeps its value while MyLat and MyLon are overwritten, in degrees,
// from loc1.
void CalcQrbQtf(TLocator& l, std::string_view loc1, std::string_view loc2) {
    l.HisLoc = loc2;
    const double lat1 = LocToLat(loc1) * RadPerDeg;
    const double lon1 = LocToLon(loc1) * RadPerDeg;
    const double lat2 = LocToLat(loc2) * RadPerDeg;
    const double lon2 = LocToLon(loc2) * RadPerDeg;
    l.MyLat = lat1 / RadPerDeg;
    l.MyLon = lon1 / RadPerDeg;
    l.HisLat = lat2 / RadPerDeg;
    l.HisLon = lon2 / RadPerDeg;
    GreatCircle(l, lat1, lon1, lat2, lon2);
}

// Rounds up, so 12.1 gives 13; a distance at or past the int range gives the largest int.
int WholeKm(double km) {
    if (!(km > 0))
        return 0; // also NaN, from a damaged log
    return km >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(std::ceil(km));
}

double LocDistance(std::string_view loc1, std::string_view loc2) {
    const double lat1 = LocToLat(loc1) * RadPerDeg;
    const double lon1 = LocToLon(loc1) * RadPerDeg;
    const double lat2 = LocToLat(loc2) * RadPerDeg;
    const double lon2 = LocToLon(loc2) * RadPerDeg;
    if (lat1 == lat2 && lon1 == lon2)
        return 0;
    return CentralAngle(lat1, lon1, lat2, lon2) * KmPerDegree * DegPerRad;
}

// No range check. Example: lon 12.625 and lat 55.021 give x 9.63 (J) and y 14.50 (O), then 6 and
// 5, then 0.3125*24 = 7.5 (H) and 0.021*24 ≈ 0.5 (A), which is "JO65HA".
std::string LatLonToLoc(double lon, double lat) {
    double x = (lon + 180) / 20;
    double y = (lat + 90) / 10;
    std::string loc;
    loc += static_cast<char>('A' + static_cast<int>(std::trunc(x)));
    loc += static_cast<char>('A' + static_cast<int>(std::trunc(y)));
    x = (x - std::trunc(x)) * 10;
    y = (y - std::trunc(y)) * 10;
    loc += static_cast<char>('0' + static_cast<int>(std::trunc(x)));
    loc += static_cast<char>('0' + static_cast<int>(std::trunc(y)));
    loc += static_cast<char>('A' + static_cast<int>(std::trunc((x - std::trunc(x)) * 24)));
    loc += static_cast<char>('A' + static_cast<int>(std::trunc((y - std::trunc(y)) * 24)));
    return loc;
}

std::string QrbButtonText(double qrb) {
    return "QRB " + WholeText(qrb) + " km";
}

std::string QtfButtonText(double qtf) {
    return "Az °" + WholeText(qtf);
}

void ClearQrbQtf(TLocator& l) {
    l.Qrb = 0;
    l.Qtf = 0;
}

// 400 characters hold any double in fixed form with three decimals. For example, 1234.5678 is
// stored as 1234.568.
double StoredQrb(double qrb) {
    // Through the text "%5.3f" gives, independent of the locale.
    std::array<char, 400> text{};
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), qrb, std::chars_format::fixed, 3).ptr;
    double stored = 0;
    std::from_chars(text.data(), end, stored);
    return stored;
}

// Qrb, Qtf and the other locator are left as they are.
void ApplyOwnLocator(TLocator& l, std::string_view locator) {
    l.MyLoc = locator;
    l.MyLat = LocToLat(locator);
    l.MyLon = LocToLon(locator);
}

} // namespace tarvo
