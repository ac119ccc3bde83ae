// The game's log file, lotfill.log in the data directory, for a player's report.
#pragma once

namespace lotfill {

// Size of the log file before it rotates to lotfill.1.log; one older file is kept, so the
// two together stay under 512 KiB.
inline constexpr unsigned LOG_FILE_BYTES = 256 * 1024;  // bytes

// Opens the log file (a warning on the console when it cannot be) and writes the build's
// version, the content folder and the data directory as its first lines.
void StartLogFile();

}  // namespace lotfill
