#pragma once

#include <QStringList>

class Window1;

// Builds TextTrackSettings, the 24 texts that QTText takes, from the style
// editor of the main window as it stands: item 0 is the text track's number,
// items 1 to 23 are read from the editor's controls through the style table,
// each by its rule, with its fallback where the control's text fails it.
// Nothing is written and nothing is checked beyond the rules.
//
// Apply sends the preview's text track, the batch run the track that it found
// in the movie being stamped:
//     const QStringList settings = BuildTextTrackSettings(window.NthTrack, window);
//     QTText(QVariantList(settings.cbegin(), settings.cend()));
QStringList BuildTextTrackSettings(qint32 trackNumber, const Window1 &window);
