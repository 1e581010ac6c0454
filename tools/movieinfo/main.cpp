// Prints what the movie engine reads from movie files: picture size,
// duration, tracks and the stored settings of every QuickTime text track.
// Usage: tambrelix-movieinfo FILE...

#include "platform/movie/EditableMovie.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Joins the three components with commas: red 1, green 2, blue 3 prints 1,2,3.
QString Color(const Rgb16 &color)
{
    return QStringLiteral("%1,%2,%3").arg(color.red).arg(color.green).arg(color.blue);
}

// Each group of settings goes on its own line, indented four spaces under the track's line.
void PrintTextTrack(QTextStream &out, const TextTrackProperties &p)
{
    // Qt::dec is needed after the hex graphics mode because a base set on a QTextStream stays for
    // every later number; the matrix prints as three rows, a b u / c d v / x y w.
    const TrackMatrix &m = p.matrix;
    out << "    text: \"" << p.text << "\"\n"
        << "    font: \"" << p.fontName << "\" size " << p.textSize << "\n"
        << "    flags: keyed " << p.keyed << ", drop shadow " << p.dropShadow << ", anti-alias " << p.antiAlias << "\n"
        << "    shadow: offset " << p.shadowOffsetX << "," << p.shadowOffsetY << " opacity " << p.shadowOpacity << "\n"
        << "    justification: " << p.justification << "\n"
        << "    colours: foreground " << Color(p.foreground) << ", background " << Color(p.background)
        << ", highlight " << Color(p.highlight) << "\n"
        << "    box: " << p.width << " x " << p.height << "\n"
        << "    graphics mode: 0x" << Qt::hex << p.graphicsMode << Qt::dec << " opcolor " << Color(p.opColor) << "\n"
        << "    matrix: " << m.a << " " << m.b << " " << m.u << " / " << m.c << " " << m.d << " " << m.v << " / "
        << m.x << " " << m.y << " " << m.w << "\n";
}

}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Drops the program's own name; with no files left it prints the usage and exits with 2.
    const QStringList files = application.arguments().mid(1);
    if (files.isEmpty()) {
        err << "usage: tambrelix-movieinfo FILE...\n";
        return 2;
    }
    // Becomes 1 once any file fails to open; the remaining files are still printed.
    int status = 0;
    for (const QString &file : files) {
        EditableMovie movie;
        if (!movie.Open(file)) {
            err << movie.ErrorString() << "\n";
            status = 1;
            continue;
        }
        const QSize size = movie.PictureSize();
        out << file << "\n"
            << "  picture: " << size.width() << " x " << size.height() << "\n"
            << "  duration: " << movie.Duration() << " s\n";
        // Tracks are numbered from 1 up to TrackCount inclusive.
        for (int number = 1; number <= movie.TrackCount(); ++number) {
            const MovieTrack track = movie.Track(number);
            out << "  track " << number << ": " << track.mediaType << (track.enabled ? " enabled" : " disabled")
                << " layer " << track.layer << " duration " << track.duration << " s\n";
            // Tracks other than text tracks print only their summary line.
            if (!track.isText)
                continue;
            // Settings that cannot be read print the movie's error in their place, without
            // changing the exit status.
            if (const auto properties = movie.TextProperties(number))
                PrintTextTrack(out, *properties);
            else
                out << "    " << movie.ErrorString() << "\n";
        }
    }
    // 0 only when every file opened.
    return status;
}
