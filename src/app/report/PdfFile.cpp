/*
 * Draws a whole PDF into an in-memory buffer first and only then hands the bytes to
 * WriteFileDurably, so the target file is touched only after painting succeeded.
 */
#include "report/PdfFile.h"

#include "platform/DurableFile.h"

#include <QBuffer>
#include <QPdfWriter>

namespace tarvo {

std::string WritePdfFile(const std::filesystem::path& target, std::string_view title,
                         const std::function<bool(QPagedPaintDevice&)>& paint) {
    // The failure message names only the file, not its folder.
    const std::string failed = "Kan inte skriva " + target.filename().string();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
        pdf.setCreator(QStringLiteral("Tarvo"));
        // A failed paint returns before anything is written, so an existing target stays as it
        // was.
        if (!paint(pdf))
            return failed;
    }
    const QByteArray& bytes = buffer.data();
    // The writer's own error text follows the file name after ": ".
    if (const std::string error =
            WriteFileDurably(target, std::string_view(bytes.constData(), bytes.size()));
        !error.empty())
        return failed + ": " + error;
    return {};
}

} // namespace tarvo
