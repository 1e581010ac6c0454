#pragma once

#include <stdexcept>
#include <string>

// A movie file that cannot be read or changed. Thrown inside the engine only;
// the public classes catch it and hand its message to their callers.
class MovieError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Why a save refuses a file that another program changed since the movie
// was read; the file is left as that program made it.
inline MovieError ChangedByAnotherProgram()
{
    return MovieError("it was changed by another program since it was opened; the file was left as that program made it");
}
