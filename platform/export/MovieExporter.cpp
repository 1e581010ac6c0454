#include "platform/export/MovieExporter.h"

#include "platform/movie/FileReplacement.h"
#include "platform/movie/MovieCopier.h"
#include "platform/movie/MovieError.h"

#include <QFileInfo>

namespace {

ExportResult Failed(const QString &target, const QString &reason)
{
    return {ExportResult::Outcome::Failed,
            QStringLiteral("\"%1\" cannot be exported: %2.").arg(QFileInfo(target).fileName(), reason)};
}

// Writes through the transcoder into a temporary file beside the target,
// which takes the target's place once it is complete and on the disk.
void Transcode(const QString &source, const QString &target, const ExportSettings &settings, ExportControl &control)
{
    FileReplacement replacement(target, QStringLiteral(".tambrelix-export"), "it");
    TranscodeMovie(source, replacement.File().fileName(), settings, control);
    replacement.Commit();
}

}

ExportResult ExportMovie(const QString &source, const QString &target, const ExportSettings &settings,
                         ExportControl &control)
{
    try {
        if (FormatInfo(settings.format).reencodes) {
            Transcode(source, target, settings, control);
        } else {
            QString error;
            const bool copied = CopyMovie(source, target, &error, [&control](double fraction) {
                if (control.progress)
                    control.progress(fraction);
                return !control.cancel;
            });
            if (control.cancel)
                throw ExportCancelled();
            if (!copied)
                return {ExportResult::Outcome::Failed, error};
        }
    } catch (const ExportCancelled &) {
        return {ExportResult::Outcome::Cancelled, {}};
    } catch (const MovieError &failure) {
        return Failed(target, QString::fromStdString(failure.what()));
    } catch (const std::bad_alloc &) {
        return Failed(target, QStringLiteral("there is not enough memory"));
    }
    return {ExportResult::Outcome::Exported, {}};
}
