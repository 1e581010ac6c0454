#pragma once

// A track's transformation matrix as the track header stores it. Points are
// row vectors: x' = a x + c y + x0, y' = b x + d y + y0. The y axis points
// down, so a positive angle turns the picture clockwise on screen.
struct TrackMatrix
{
    double a = 1, b = 0, u = 0;
    double c = 0, d = 1, v = 0;
    double x = 0, y = 0, w = 1;

    bool operator==(const TrackMatrix &) const = default;

    static TrackMatrix Translation(double x, double y);

    // Keeps the translation and drops every flip, rotation and scale.
    void ResetToTranslation();
    // Each turns or mirrors the track's box of the given size around its
    // centre, which stays where it was on screen.
    void FlipHorizontally(double width, double height);
    void FlipVertically(double width, double height);
    void RotateLeft(double width, double height) { Rotate(-90, width, height); }
    void RotateRight(double width, double height) { Rotate(90, width, height); }
    void Rotate(double degrees, double width, double height);

    // Where a point of the track's own box lands on screen.
    void Map(double px, double py, double &outX, double &outY) const;

private:
    void ApplyAroundCentre(double la, double lb, double lc, double ld, double width, double height);
};
