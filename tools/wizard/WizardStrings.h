/*
 * Gives names to the numeric keys of the wizards' texts, so that callers need no bare numbers. A
 * value has to agree with the string table: renumbering it here alone would fetch another text or
 * none. Being inline constexpr, the constants can be included from several sources and used in
 * constant expressions such as case labels.
 */
#pragma once

// String-table ids of the import and export wizards.
namespace wizstr {
inline constexpr int ExportToDatabaseTable = 139;
inline constexpr int NoActiveXmlDocument = 140;
inline constexpr int XmlToDatabaseFailed = 141;
inline constexpr int CatalogFileNotFound = 145;
inline constexpr int SqlServerExportDone = 146;
inline constexpr int BulkLoaderMissing = 147;
inline constexpr int ExportingToTables = 148;
inline constexpr int LevelsDoNotExist = 149;
inline constexpr int NamespacesInSelection = 150;
inline constexpr int SqlServerUpdateFailed = 151;
inline constexpr int TablesFailed = 152;
inline constexpr int FileAlreadyOpen = 156;
// The values are not contiguous (156 is followed by 61457, 61534 by 61537), so do not loop over a
// range of them.
inline constexpr int NoDtdElements = 61457;
inline constexpr int ErrorSource = 61473;
inline constexpr int ErrorDescription = 61474;
inline constexpr int ImportWizardTitle = 61530;
inline constexpr int ImportWizardSubtitle = 61531;
inline constexpr int ImportExcelCaption = 61532;
inline constexpr int ImportTextCaption = 61533;
inline constexpr int ImportDatabaseCaption = 61534;
inline constexpr int InvalidTextFile = 61537;
inline constexpr int InvalidExcelFile = 61539;
inline constexpr int WizardRunning = 61540;
inline constexpr int InvalidConnection = 61544;
inline constexpr int RecordsOutOfRange = 61700;
inline constexpr int InvalidCellReference = 61701;
inline constexpr int TableHasOtherColumns = 61702;
inline constexpr int ValuesWithoutColumn = 61703;
inline constexpr int ValuesWithoutColumnAtAnyLevel = 61704;
inline constexpr int RowsExported = 61705;
} // namespace wizstr
