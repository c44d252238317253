/*
 * Gives Qt's Swedish catalogue a second chance at the standard button texts: the translator first
 * looks a text up under the context Qt asks for, and when that finds nothing, under the other one
 * of the two button contexts. InstallSwedishQtTexts makes the translator a child of the
 * application, which is how a later call finds it and does nothing.
 */
#include "platform/SwedishQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

namespace tarvo {

namespace {

// The other context of the standard buttons' texts: Qt 6's and Qt 5's.
const char* OtherButtonContext(const char* context) {
    // Only these two contexts are paired; any other context gets null, and translate then makes no
    // second lookup.
    if (std::strcmp(context, "QPlatformTheme") == 0)
        return "QDialogButtonBox";
    if (std::strcmp(context, "QDialogButtonBox") == 0)
        return "QPlatformTheme";
    return nullptr;
}

} // namespace

QString TSwedishQtTranslator::translate(const char* context, const char* sourceText,
                                        const char* disambiguation, int n) const {
    const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    const char* other = context != nullptr ? OtherButtonContext(context) : nullptr;
    // The second lookup runs only when the first found nothing and the context has a partner.
    if (!text.isEmpty() || other == nullptr)
        return text;
    return QTranslator::translate(other, sourceText, disambiguation, n);
}

bool InstallSwedishQtTexts(QCoreApplication& app, const QString& folder) {
    // A translator already installed by an earlier call counts as success, so calling twice loads
    // the catalogue once.
    if (app.findChild<TSwedishQtTranslator*>() != nullptr)
        return true;
    auto* translator = new TSwedishQtTranslator(&app);
    if (!translator->load(QStringLiteral("qt_sv"),
                          folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                           : folder)) {
        // A translator that loaded nothing is deleted rather than left as a child, so a later call
        // does not find it and report success.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace tarvo
