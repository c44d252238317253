#pragma once

#include "platform/Dialogs.h"

#include <array>
#include <string>
#include <string_view>

namespace tarvo {

// The last distance and bearing computed, with the positions they came from.
struct TLocator {
    std::string MyLoc;
    double MyLat = 0; // degrees, of the first locator of the last computation
    double MyLon = 0; // degrees, east positive
    std::string HisLoc;
    double HisLat = 0;
    double HisLon = 0;
    double Qrb = 0; // km
    std::array<std::string, 20> SunMoonTimes;
    double Qtf = 0; // degrees clockwise from north, from the first locator to the second
};

// Six characters: field letters A..R, square digits, sub-square letters A..X (upper-cased
// before the test; characters after the sixth are not examined).
bool IsValidLocator(std::string_view text);
// The text of "Ogiltig Lokator!", lines joined by CR LF.
std::string LocErrorText(std::string_view text);
void ShowLocError(Dialogs& dialogs, std::string_view text);

// The centre of the locator's sub-square, degrees.
double LocToLon(std::string_view loc);
double LocToLat(std::string_view loc);

// Arguments in radians; sets Qrb and Qtf.
void GreatCircle(TLocator& l, double lat1, double lon1, double lat2, double lon2);
void CalcQrbQtf(TLocator& l, std::string_view loc1, std::string_view loc2);
// A distance rounded up to whole kilometres; 0 for one that is no positive number.
int WholeKm(double km);
double LocDistance(std::string_view loc1, std::string_view loc2);
std::string LatLonToLoc(double lon, double lat);
// The buttons' texts, "QRB 12 km" and "Az °45": whole numbers rounded half to even.
std::string QrbButtonText(double qrb);
std::string QtfButtonText(double qtf);
void ClearQrbQtf(TLocator& l);
// The distance as the log keeps it: three decimals.
double StoredQrb(double qrb);
// The own locator taken from the settings, with its position.
void ApplyOwnLocator(TLocator& l, std::string_view locator);

} // namespace tarvo
