#pragma once

class CLexaraPreferences;

// The preferences the program runs with, for the layers below the shell: the application's
// record once it has installed it, else a record with the defaults.
const CLexaraPreferences &currentPreferences();
// The shell installs its record at start-up; null goes back to the defaults.
void setCurrentPreferences(const CLexaraPreferences *preferences);
