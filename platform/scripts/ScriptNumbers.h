#pragma once

// The number under which each script is registered with the script runner.
namespace ScriptNumber {
constexpr int Color16 = 169;
constexpr int OSVersion = 171;
constexpr int QTCloseAll = 172;
constexpr int QTCloseAll2 = 173;
constexpr int QTCloseSave = 174;
constexpr int QTLayer = 175;
constexpr int QTLayer1 = 176;
constexpr int QTLayer2 = 177;
constexpr int QTQuit = 180;
constexpr int QTText = 181;
constexpr int QTTextCopy = 184;
constexpr int QTTextF1 = 186;
constexpr int QTTextF2 = 187;
constexpr int QTTextR1 = 188;
constexpr int QTTextR2 = 189;
constexpr int QTTextR3 = 190;
constexpr int QTTrackType = 191;
constexpr int QTVersion = 193;
constexpr int QTVersion7 = 194;
constexpr int QTWinCount = 195;
} // namespace ScriptNumber
