#pragma once

#include "platform/framework/CommandId.h"

// Commands of the project folder tree's context menu and of the FTP pane's.
namespace panes::cmd {

inline constexpr fw::CommandId Open = 32871;
inline constexpr fw::CommandId GenerateSchema = 32870;
inline constexpr fw::CommandId GenerateDtd = 32869;
inline constexpr fw::CommandId Rename = 32771;
inline constexpr fw::CommandId Delete = 32772;
inline constexpr fw::CommandId Refresh = 32872;
inline constexpr fw::CommandId Properties = 32773;
inline constexpr fw::CommandId Download = 32879;
// Labelled "&Save As Local File"; it writes the local copy back to the server.
inline constexpr fw::CommandId Upload = 32880;

} // namespace panes::cmd
