#pragma once

#include <QTranslator>

class QCoreApplication;

namespace tarvo {

// Qt's catalogue "qt_sv", read so that each of the standard buttons' texts is found under
// the context that asks for it: Debian 12's catalogue keeps them under Qt 5's
// "QDialogButtonBox", where Qt 6 asks "QPlatformTheme".
class TSwedishQtTranslator final : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
};

// Loads "qt_sv" from the folder (Qt's translations folder unless given) into the application,
// once, before any window is made; false when there is no catalogue, and Qt's boxes stay
// English.
bool InstallSwedishQtTexts(QCoreApplication& app, const QString& folder = {});

} // namespace tarvo
