/*
 * Computes distance and bearing into the locator, then shows both on the status panel's QRB and
 * QTF buttons.
 */
#include "scoring/QrbButtons.h"

namespace tarvo {

void SetQRB(TLocator& l, StatusBarView& status, std::string_view loc1, std::string_view loc2) {
    CalcQrbQtf(l, loc1, loc2);
    status.setButtonText(Button::btnQRB, QrbButtonText(l.Qrb));
    status.setButtonText(Button::btnQTF, QtfButtonText(l.Qtf));
}

} // namespace tarvo
