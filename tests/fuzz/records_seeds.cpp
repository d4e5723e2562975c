// Writes seed inputs for records_fuzz into a folder: a save file with a few
// cleared stages and a preferences text. Stage seeds come from the built
// stage files (see run_records.sh).

#include <cstdio>
#include <fstream>
#include <string>

#include "stagedata/SaveRecords.h"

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
    const auto save = SaveRecords::Encode(3, records);
    std::ofstream(dir + "/gamedata.tvs", std::ios::binary)
        .write(reinterpret_cast<const char*>(save.data()), static_cast<std::streamsize>(save.size()));
    std::ofstream(dir + "/prefs.txt") << "bloomlight-prefs 1\nIsStageDataExist 1\nLastStageIndex 3\nStage_2_IsClear 1\n";
    return 0;
}
