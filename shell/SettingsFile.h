#pragma once

#include <QString>

#include <array>

// The five lines of the settings file: left, top, update flag, default export
// folder, relaunch flag.
using SettingsLines = std::array<QString, 5>;

// Reads the file in groups of five trimmed lines until its end; each group
// replaces all five values (a line past the end is empty), so the last group
// wins and an empty file leaves them as they were. False, with the values
// untouched, when the file is missing or cannot be read.
bool ReadSettingsFile(const QString &path, SettingsLines &lines);

// Replaces the file with the five lines, trimmed, each ended by a line feed,
// in UTF-8. The old file stays whole when the new one cannot be written.
bool WriteSettingsFile(const QString &path, const SettingsLines &lines);
