// The sample files in the source tree (data/samples), by absolute path, so
// no test's change of directory can lose them.
#pragma once

#include <filesystem>

inline const std::filesystem::path SOURCE_SAMPLES = KAVEX_SOURCE_SAMPLES;
