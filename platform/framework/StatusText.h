#pragma once

#include <QString>
#include <functional>

namespace fw {

// Progress texts for the status bar's first pane. The main frame installs the handler;
// without one the texts go nowhere.
class StatusText
{
public:
    using Handler = std::function<void(const QString &)>;

    static void setHandler(Handler handler);
    static void show(const QString &text);
    // The string-table text of the id; an id without a text gives an empty pane.
    static void show(int stringId);
    // The idle text "Ready".
    static void showIdle();
};

} // namespace fw
