/*
 * A fixed modal notice built from three text labels, a link label that the desktop opens in its
 * browser, and an OK button that accepts the dialog.
 */
#include "radio/TfrmOmniFel.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvo {

TfrmOmniFel::TfrmOmniFel(QWidget* parent) : QDialog(parent) {
    setObjectName("frmOmniFel");
    setWindowTitle(QStringLiteral("Rigstyrning "));
    auto* column = new QVBoxLayout(this);
    // Each text is a UTF-8 literal shown in a label of its own, one under the other.
    for (const char* text : {"Hamlib rigctld", "är inte installerad!",
                             "Om du vill använda rigstyrning installera\npaketet libhamlib-utils "
                             "(Hamlib)!"})
        column->addWidget(new QLabel(QString::fromUtf8(text), this));
    auto* link = new QLabel(
        QStringLiteral("<a href=\"https://hamlib.github.io/\">https://hamlib.github.io/</a>"),
        this);
    link->setObjectName("lblHamlibLink");
    // With external links on, a click opens the address in the desktop's browser instead of
    // emitting linkActivated.
    link->setOpenExternalLinks(true);
    column->addWidget(link);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
}

} // namespace tarvo
