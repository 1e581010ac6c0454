#pragma once

#include "platform/movie/ByteStreams.h"
#include "platform/movie/MovieDocument.h"
#include "platform/movie/SavePlan.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Plans saving every edit of `document` into `source`, the file it was read
// from. Throws MovieError when the file cannot be changed in place or has
// another size than the file the document was read from.
SavePlan PlanSave(const MovieDocument &document, MovieSource &source);
