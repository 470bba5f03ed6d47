// Control ids of the run time's dialog templates (shell/resources/*.qrc).
// The templates write the numbers; the dialog procedures use these names,
// and the resource tests check the two agree.
// Exercised by tests/shell/dialog_templates_test.cpp.
#pragma once

namespace qo::dlg {

// "GETUSERID"
inline constexpr int kUserId = 2059, kUserPassword = 2060, kUnregisteredUser = 2061;
// "NEWFILENAME"
inline constexpr int kNewName = 2067, kNewNameExtension = 2068;
// "SAVEASBASE"
inline constexpr int kBaseTable = 2015, kBaseBrowse = 2017, kBaseNewName = 2016, kBaseExtension = 2018;
// "INSERTROW"
inline constexpr int kInsertRowCount = 2100;
// "GETRANGE"
inline constexpr int kRangeStart = 2062, kRangeEnd = 2063;
// "SELECT_DIC" (OK is "선택")
inline constexpr int kDicNames = 2064, kDicNew = 2065, kDicDelete = 2066;
// "SHOWFLDS"
inline constexpr int kShownFields = 2069, kShowAllFields = 2070;
// "CONFIG_FILE", "CONFIG_ALIAS", "CONFIG_OTHERS"
inline constexpr int kWorkDirLabel = 2101, kWorkDir = 2102, kWorkDirBrowse = 2103;
inline constexpr int kPostFileLabel = 2105, kPostFile = 2106, kPostFileBrowse = 2107;
inline constexpr int kAliasGrid = 2108, kLineOut = 2109;
// "ASKDESIGN"
inline constexpr int kAskDesignText = 2071, kAskDesignOpen = 2072;
// "GROUPFLDS"
inline constexpr int kGroupBy = 2023;
// "LINK_IMAGE_FILE"
inline constexpr int kLinkName = 2027, kLinkBrowse = 2026;
// "DIAGFILE"
inline constexpr int kDiagCheckTable = 2040, kDiagRebuildIndexes = 2041, kDiagCompactDic = 2037,
                     kDiagCompactBlobs = 2038;
// "FINDPOST"
inline constexpr int kPostAddress = 2042, kPostMatches = 2043;
// "PrintSetupForm"
inline constexpr int kPrintAll = 2073, kPrintSome = 2074, kPrintFirst = 2075, kPrintLast = 2076;
inline constexpr int kPrintAcross = 2077, kPrintDown = 2078, kPrintGapAcross = 2079, kPrintGapDown = 2080;
inline constexpr int kPrintTop = 2081, kPrintBottom = 2082, kPrintLeft = 2083, kPrintRight = 2084;
inline constexpr int kPrintLandscape = 2029;
// Spins of both print set-ups, in their edits' order: 2004 upwards.
inline constexpr int kPrintFirstSpin = 2004;
// "PRINTSETUPREPORT"
inline constexpr int kReportTop = 2085, kReportBottom = 2086, kReportLeft = 2087, kReportRight = 2088,
                     kReportLandscape = 2031;
// "PRINTCANCEL"
inline constexpr int kPrintDocument = 2044, kPrintRange = 2045, kPrintPage = 2046;
// "FIND"
inline constexpr int kFindText = 2048, kFieldLabel = 2020, kFindFieldsToggle = 2021, kFindFields = 2019,
                     kFindCase = 2050, kFindUpward = 2051, kFindInField = 2052, kFindMode = 2049,
                     kFindFromStart = 2053, kFindNext = 2054;
// "QSELECT" (its field label is kFieldLabel)
inline constexpr int kSelectText = 2032, kSelectField = 2033, kSelectCase = 2034, kSelectMode = 2035,
                     kSelectRun = 2036;
// File dialogs: "SELFILE", "GETDIR", "OPENFILEIMAGE"
inline constexpr int kFileDialogArea = 1119, kSelFileDesign = 2014;
inline constexpr int kCurrentDir = 2055, kBrowsedDir = 1088, kDirList = 1121, kDriveList = 1137;
inline constexpr int kPreviewFrame = 2022, kShowPreview = 2028;
// "COPYTOFILE"
inline constexpr int kCopySource = 2091, kCopyTarget = 2092, kCopyBrowse = 2093, kCopyKind = 2024,
                     kCopyDelimiterLabel = 2000, kCopyDelimiter = 2002, kCopyQuoteLabel = 2001,
                     kCopyQuote = 2003, kCopyHeader = 2039, kCopyAllFields = 2094, kCopySomeFields = 2095,
                     kCopyFields = 2012, kCopyAndOpen = 2025;
inline constexpr int kHelp = 9;
// "COPYTOFILE2"
inline constexpr int kCopyAppend = 2096, kCopyReplace = 2097, kCopyNewTable = 2098, kCopyRunAutoValues = 2099;

}  // namespace qo::dlg
