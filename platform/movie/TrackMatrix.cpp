/*
 * Builds and edits a track header's matrix: flips and rotations are composed onto the current
 * matrix around the on-screen centre of the track's box, which stays where it was.
 */
#include "platform/movie/TrackMatrix.h"

#include <cmath>
#include <numbers>

TrackMatrix TrackMatrix::Translation(double x, double y)
{
    TrackMatrix matrix;
    matrix.x = x;
    matrix.y = y;
    return matrix;
}

void TrackMatrix::ResetToTranslation()
{
    *this = Translation(x, y);
}

void TrackMatrix::FlipHorizontally(double width, double height)
{
    ApplyAroundCentre(-1, 0, 0, 1, width, height);
}

void TrackMatrix::FlipVertically(double width, double height)
{
    ApplyAroundCentre(1, 0, 0, -1, width, height);
}

void TrackMatrix::Rotate(double degrees, double width, double height)
{
    double cosine = 0;
    double sine = 0;
    const double quarterTurns = degrees / 90;
    if (quarterTurns == std::floor(quarterTurns)) {
        // Exact values for right angles, so that four right turns give back
        // exactly the matrix that was there.
        static const int kCos[] = {1, 0, -1, 0};
        static const int kSin[] = {0, 1, 0, -1};
        // Two fmod calls keep negative turns in range: -90 degrees gives -1, fmod(-1, 4) + 4 = 3,
        // so cosine 0 and sine -1.
        const int index = int(std::fmod(std::fmod(quarterTurns, 4) + 4, 4));
        cosine = kCos[index];
        sine = kSin[index];
    } else {
        const double radians = degrees * std::numbers::pi / 180;
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    ApplyAroundCentre(cosine, sine, -sine, cosine, width, height);
}

void TrackMatrix::Map(double px, double py, double &outX, double &outY) const
{
    outX = a * px + c * py + x;
    outY = b * px + d * py + y;
}

void TrackMatrix::ApplyAroundCentre(double la, double lb, double lc, double ld, double width, double height)
{
    double cx = 0;
    double cy = 0;
    // The centre is taken after the current matrix, so the new turn acts on screen, on top of
    // whatever the matrix already does.
    Map(width / 2, height / 2, cx, cy);
    // The turn around the centre: move the centre to the origin, turn, move back.
    const double tx = cx - cx * la - cy * lc;
    const double ty = cy - cx * lb - cy * ld;
    // A copy is kept because every new field is computed from the old ones.
    const TrackMatrix old = *this;
    a = old.a * la + old.b * lc;
    b = old.a * lb + old.b * ld;
    c = old.c * la + old.d * lc;
    d = old.c * lb + old.d * ld;
    x = old.x * la + old.y * lc + tx;
    y = old.x * lb + old.y * ld + ty;
}
