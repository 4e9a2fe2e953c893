// larkspin-walk FILE: reads a JSON file whole and walks every value of it with simdjson's On-Demand
// API, as a process of its own: the floor that the program's whole run of a timeline request is
// held against (bench/whole-process). Exit 1 when the file cannot be read or is not JSON.
#include "SnapshotWalk.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: larkspin-walk FILE\n");
        return 2;
    }
    simdjson::padded_string content;
    if (simdjson::padded_string::load(argv[1]).get(content)) return 1;
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    simdjson::ondemand::value root;
    bench::Sink sink;
    if (parser.iterate(content).get(document) || document.get_value().get(root) ||
        bench::walk(root, sink))
        return 1;
    // The sums, so that no visit can be left out.
    std::printf("%zu %g %zu\n", sink.bytes, sink.numbers, sink.booleans);
    return 0;
}
