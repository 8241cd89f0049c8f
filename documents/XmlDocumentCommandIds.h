#pragma once

#include "platform/framework/CommandId.h"

// The commands an XML document handles besides the framework's Save and Save As.
namespace app::cmd {

inline constexpr fw::CommandId OpenUrl = 32840;
inline constexpr fw::CommandId InsertAttribute = 32819;
inline constexpr fw::CommandId InsertText = 32820;
inline constexpr fw::CommandId InsertComment = 32821;
inline constexpr fw::CommandId InsertPI = 32852;
inline constexpr fw::CommandId InsertCData = 32851;
inline constexpr fw::CommandId ValidateXml = 32857;
inline constexpr fw::CommandId GenerateDtd = 32860;
inline constexpr fw::CommandId GenerateSchema = 32893;
inline constexpr fw::CommandId BuildXPathQuery = 32903;
inline constexpr fw::CommandId Transform = 32894;
inline constexpr fw::CommandId ExportDatabase = 72;
// The editor kit's File Properties, which an XML document ignores.
inline constexpr fw::CommandId FileProperties = 37833;

} // namespace app::cmd
