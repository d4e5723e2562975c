#pragma once
// stagedata/: the stage files and the save file's bytes — the stage records
// of every format and their handlers (save a board, load one onto the grid),
// the file manager that writes and reads them, the board snapshot of the
// undo history, the old colour numbering, the direct stage file reader and
// writer, and the NRBF reader and writer (nrbf/).
// May include: platform/, units/, grid/, camera/, stagedata/nrbf/,
// progress/TovStageInfo.h, app/NumberFormat.h.
//
// To add a stage format: declare its handler and records, give them a
// layout and both conversions in StageRecords.cpp, add the root to
// TovStageObject and its class names to StageRecords::ClassNames(), and its
// classes to StageFileLayout.h and its root to StageFileReader and
// StageFileWriter.
#include "stagedata/StageRecords.h"
#include "stagedata/TovCameraInfo_ToSave.h"
#include "stagedata/TovDataHandler.h"
#include "stagedata/TovDataHandler_V2.h"
#include "stagedata/TovDataHandler_V3.h"
#include "stagedata/TovDataManager.h"
#include "stagedata/TovFileManager.h"
#include "stagedata/TovGridDataAll.h"
#include "stagedata/TovLegacyColors.h"
#include "stagedata/TovStageBoard.h"
