#pragma once

#include "platform/framework/CommandId.h"

// The commands the project folder tree's menu offers; the main frame handles them too.
namespace app::cmd {

inline constexpr fw::CommandId ChangeProjectFolder = 32875;
inline constexpr fw::CommandId GenerateXml = 32941;

} // namespace app::cmd
