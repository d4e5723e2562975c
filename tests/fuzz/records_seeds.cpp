// Writes seed inputs for records_fuzz into a folder: a save file with a few
// cleared stages, hostile stage files (a huge empty board, cameras that show
// nothing) and preferences texts, well formed and damaged. Stage seeds of the
// shipped stages join them from the build (see CMakeLists.txt).

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "stagedata/SaveRecords.h"
#include "stagedata/nrbf/Nrbf.h"
#include "tests/stagedata/nrbf/NrbfTestSupport.h"

namespace {

void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: records_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    TovStageInfoArray records;
    for (int i = 0; i <= 16; ++i) {
        auto record = std::make_shared<TovStageInfo>();
        record->Index = i;
        if (i % 3 == 2) record->UpdateRecord(i, true, 10.5f + i, 3 + i);
        records.push_back(record);
    }
    Save(dir + "/gamedata.tvs", SaveRecords::Encode(3, records));

    Save(dir + "/huge-board.tvp", nrbf_test::hugeEmptyBoardStage(46340));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    nrbf_test::Camera camera;
    camera.pos[1] = nan;
    Save(dir + "/camera-nan.tvp", nrbf::write(nrbf_test::makeStage({{}}, camera)));
    camera = {};
    camera.rot[2] = inf;
    Save(dir + "/camera-inf.tvp", nrbf::write(nrbf_test::makeStage({{}}, camera)));
    camera = {};
    for (float& r : camera.rot) r = 0;
    Save(dir + "/camera-zero-rotation.tvp", nrbf::write(nrbf_test::makeStage({{}}, camera)));
    camera = {};
    camera.orthographicSize = 0;
    Save(dir + "/camera-size-0.tvp", nrbf::write(nrbf_test::makeStage({{}}, camera)));

    const std::string prefs = "bloomlight-prefs 1\nIsStageDataExist\t1\nLastStageIndex\t3\nStage_2_IsClear\t1\n";
    std::ofstream(dir + "/prefs.txt") << prefs;
    std::ofstream(dir + "/prefs-crlf.txt") << "bloomlight-prefs 1\r\nIsStageDataExist\t1\r\nStage_2_IsClear\t1\r\n";
    std::ofstream(dir + "/prefs-bom.txt") << "\xEF\xBB\xBF" << prefs;
    std::ofstream(dir + "/prefs-truncated.txt") << prefs << "Stage_3_IsCl";
    std::ofstream(dir + "/prefs-plus.txt") << prefs << "Stage_4_IsClear\t+1\n";
    return 0;
}
