#pragma once

#include "platform/framework/CommandId.h"

// The commands the kit's text views take besides the framework's edit and print commands.
namespace tc::cmd {

inline constexpr fw::CommandId GoTo = 32902;

} // namespace tc::cmd
