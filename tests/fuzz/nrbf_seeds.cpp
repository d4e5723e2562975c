// Writes a seed corpus for nrbf_fuzz: stage and save streams and a graph
// holding every primitive type, each as one file in the given folder.

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "stagedata/nrbf/Nrbf.h"
#include "tests/stagedata/nrbf/NrbfTestSupport.h"

namespace {

void save(const std::string& folder, const std::string& name, const nrbf::Graph& graph) {
    const auto bytes = nrbf::write(graph);
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

nrbf::Graph everyShape() {
    using namespace nrbf;
    Graph graph;
    auto layout = ClassLayout::make(
        "Shapes", {{"B", TypeInfo::ofPrimitive(PrimitiveType::Boolean)},
                   {"C", TypeInfo::ofPrimitive(PrimitiveType::Char)},
                   {"D", TypeInfo::ofPrimitive(PrimitiveType::Decimal)},
                   {"F", TypeInfo::ofPrimitive(PrimitiveType::Double)},
                   {"T", TypeInfo::ofPrimitive(PrimitiveType::DateTime)},
                   {"S", TypeInfo::ofString()},
                   {"O", TypeInfo::ofObjectArray()},
                   {"J", TypeInfo::ofSystemClass("System.Int32[][]")},
                   {"R", TypeInfo::ofSystemClass("System.Int32[,]")},
                   {"Self", TypeInfo::ofObject()}});
    auto& root = graph.addClass(layout);
    root.set("B", true);
    root.set("C", char32_t{0xE9});
    root.set("D", Decimal{"-1.50"});
    root.set("F", 2.5);
    root.set("T", DateTime{0x4000000000000001ULL});
    auto& text = graph.addString("text");
    root.set("S", text);
    auto& objects = graph.addArray(ArrayKind::Single, {300}, TypeInfo::ofObject());
    objects.set(0, std::int32_t{5});
    objects.set(1, text);
    objects.set(299, graph.addEnum("eUnitColor", 3));
    root.set("O", objects);
    auto& ints = graph.addArray(ArrayKind::Single, {2}, TypeInfo::ofPrimitive(PrimitiveType::Int32));
    ints.set(0, std::int32_t{1});
    ints.set(1, std::int32_t{2});
    auto& jagged = graph.addArray(ArrayKind::Jagged, {3}, TypeInfo::ofPrimitiveArray(PrimitiveType::Int32));
    jagged.set(1, ints);
    root.set("J", jagged);
    auto& grid = graph.addArray(ArrayKind::RectangularOffset, {2, 2}, TypeInfo::ofPrimitive(PrimitiveType::Int32), {1, -1});
    for (int i = 0; i < 4; ++i) grid.set(i, std::int32_t{i});
    root.set("R", grid);
    root.set("Self", root);
    graph.setRoot(root);
    return graph;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbf_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    nrbf_test::Cell ray{.x = 2, .y = 5, .unitType = 4, .unitColor = 7, .unitDirection = 3};
    nrbf_test::Cell multi{.x = 9, .y = 9, .unitType = 6, .isMovable = true, .rayDirs = {1, 2, 3, 4}};
    save(folder, "stage_empty", nrbf_test::makeStage({}));
    save(folder, "stage_units", nrbf_test::makeStage({{}, ray, multi}));
    save(folder, "stage_small", nrbf_test::makeStage({{}}, {}, 1, 2));
    std::vector<std::optional<nrbf_test::StageRecord>> records(300);
    records[1] = nrbf_test::StageRecord{.index = 1, .isClear = true};
    records[299] = nrbf_test::StageRecord{.index = 299};
    save(folder, "save", nrbf_test::makeSave(2, records));
    save(folder, "shapes", everyShape());
    const auto huge = nrbf_test::hugeEmptyBoardStage(46340);
    std::ofstream(folder + "/stage_huge_board", std::ios::binary)
        .write(reinterpret_cast<const char*>(huge.data()), static_cast<std::streamsize>(huge.size()));
    return 0;
}
