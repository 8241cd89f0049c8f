#pragma once

#include <QString>
#include <optional>

namespace fw {

// What an update handler says about one command; unset fields leave the action as it is.
struct CommandState
{
    bool enabled = false;
    std::optional<bool> checked;
    std::optional<QString> text;
    std::optional<bool> visible;

    void enable(bool on = true) { enabled = on; }
    void setChecked(bool on) { checked = on; }
    void setText(const QString &newText) { text = newText; }
    void setVisible(bool on) { visible = on; }
};

} // namespace fw
