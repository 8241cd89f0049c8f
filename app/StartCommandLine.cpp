/*
 * Sorts the start arguments into a registration request, an automation flag and one file name. The
 * last argument is tested first, because registration counts only there, and the loop then goes
 * through the others. The first argument that is neither a switch nor an ignored option becomes
 * the file; later ones are dropped.
 */
#include "app/StartCommandLine.h"

namespace {

// "-Name", "--Name" or "/Name", ignoring case.
bool isSwitch(const QString &argument, QLatin1StringView name)
{
    for (const QLatin1StringView prefix : {QLatin1StringView("--"), QLatin1StringView("-"), QLatin1StringView("/")}) {
        // The rest must match as a whole: "--Automation" fails with "-", which leaves
        // "-Automation", but matches with "--".
        if (argument.startsWith(prefix) && argument.mid(prefix.size()).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isRegistrationSwitch(const QString &argument)
{
    return isSwitch(argument, QLatin1StringView("RegServer")) || isSwitch(argument, QLatin1StringView("UnregServer"));
}

bool isAutomationSwitch(const QString &argument)
{
    return isSwitch(argument, QLatin1StringView("Automation")) || isSwitch(argument, QLatin1StringView("Embedding"));
}

// Any other word after "-", and a registration switch that is not last, is ignored, never
// opened as a file.
bool isIgnoredOption(const QString &argument)
{
    // A lone "-" passes as a file name. Unknown words after "/" are not ignored, since an absolute
    // path such as "/home/a.xml" starts that way too.
    return (argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) || isRegistrationSwitch(argument);
}

} // namespace

StartCommandLine StartCommandLine::parse(const QStringList &arguments)
{
    StartCommandLine result;
    if (!arguments.isEmpty()) {
        const QString &last = arguments.last();
        if (isSwitch(last, QLatin1StringView("UnregServer")))
            result.registration = Registration::Unregister;
        else if (isSwitch(last, QLatin1StringView("RegServer")))
            result.registration = Registration::Register;
    }
    // With "a.xml -RegServer" the count is 1, so the loop sees only "a.xml".
    const qsizetype fileArguments = result.registration == Registration::None ? arguments.size() : arguments.size() - 1;
    for (qsizetype i = 0; i < fileArguments; ++i) {
        const QString &argument = arguments.at(i);
        if (isAutomationSwitch(argument))
            result.automation = true;
        else if (result.fileName.isEmpty() && !isIgnoredOption(argument))
            result.fileName = argument;
    }
    return result;
}
