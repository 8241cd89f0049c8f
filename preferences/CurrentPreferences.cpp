/*
 * Keeps a borrowed pointer to the installed preferences and hands out a default-constructed record
 * while that pointer is null.
 */
#include "preferences/CurrentPreferences.h"

#include "preferences/LexaraPreferences.h"

namespace {

const CLexaraPreferences *installed = nullptr;

} // namespace

const CLexaraPreferences &currentPreferences()
{
    static const CLexaraPreferences defaults;
    return installed ? *installed : defaults;
}

void setCurrentPreferences(const CLexaraPreferences *preferences)
{
    installed = preferences;
}
