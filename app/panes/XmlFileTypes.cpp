/*
 * Collects the types from the given preferences or, for a null pointer, from a default-constructed
 * object that lives just for the call.
 */
#include "app/panes/XmlFileTypes.h"

#include "preferences/LexaraPreferences.h"

QStringList xmlFileTypesOf(const CLexaraPreferences *preferences)
{
    QStringList types;
    if (preferences)
        preferences->GetAllXmlFileTypes(types);
    else
        CLexaraPreferences().GetAllXmlFileTypes(types);
    return types;
}
