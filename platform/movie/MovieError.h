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
