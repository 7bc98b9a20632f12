// media_sweep: opens thousands of spoiled and cut files through an import plug-in and compares
// each clip's length with where ffmpeg's decode of the file ends.
//
//     media_sweep <plug-in library> <folder of files> <folder of results> [jobs]
//
// The files, made once with ffmpeg, and what ffmpeg decodes of them are kept for the next run, so
// that two builds of the plug-in can be compared on the same files. Each open runs in a child
// process with a time limit, so that a crash or a hang is counted.

#include "children.h"
#include "decoded.h"
#include "kinds.h"
#include "korvanite_plugin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int mostJobs = 4;
constexpr double openSeconds = 30;
constexpr double decodeSeconds = 120;
constexpr int cutsPerFile = 80;
// Cuts this close to the end tear the last packet, the last page or the index.
constexpr std::size_t cutsBeforeEnd[] = {1, 4, 16, 100, 1000, 4000};
// What an open may read beyond what FFmpeg reads to open the file.
constexpr std::uintmax_t intactSlack = 2'000'000;
constexpr std::uintmax_t damagedSlack = 16'000'000;
constexpr std::size_t worstShown = 60;

// Where what ffmpeg decodes of a file is kept beside it; named anew whenever the reckoning of
// where its frames end changes, so that no figure of an older one stays.
std::string keptDecodeOf(const std::string& file)
{
    return file + ".spans";
}

enum class Change { none, spoiled, cut };

struct Case {
    std::string file;
    std::string kind;
    std::string change; // how it differs from its base
    Change type = Change::none;
    std::size_t base = 0; // the index of its base among the cases
};

struct Result {
    bool opened = false;
    std::uint32_t lengthMs = 0;
    std::uintmax_t bytes = 0;
    End end = End::done;
};

Bytes contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::string plain(std::string name)
{
    std::ranges::replace_if(
        name, [](char letter) { return !std::isalnum(static_cast<unsigned char>(letter)); }, '_');
    return name;
}

// The base file of each kind, each of its fields spoiled in each way, and it cut at many places.
std::vector<Case> makeCases(const fs::path& folder)
{
    std::vector<Case> cases;
    for (const Kind& kind : kinds()) {
        const fs::path base = folder / kind.name;
        const fs::path variants = folder / plain(kind.name);
        // The files of a kind are made anew where it is made otherwise than they were.
        const fs::path made = folder / (kind.name + ".made");
        std::string madeBy;
        std::ifstream madeFile(made);
        std::getline(madeFile, madeBy);
        if (madeBy != kind.arguments || !fs::exists(base)) {
            fs::remove_all(variants);
            const std::string command =
                "ffmpeg -nostdin -y -v error " + kind.arguments + " '" + base.string() + "'";
            if (std::system(command.c_str()) != 0)
                throw std::runtime_error("failed: " + command);
            fs::remove(keptDecodeOf(base.string()));
            std::ofstream(made) << kind.arguments << '\n';
        }
        const Bytes bytes = contentOf(base);
        const std::size_t baseIndex = cases.size();
        cases.push_back({base.string(), kind.name, "intact", Change::none, baseIndex});
        const fs::path stem = fs::path(kind.name).stem();
        const std::string extension = fs::path(kind.name).extension();
        fs::create_directories(variants);
        const std::vector<Field> fields = kind.fields(bytes);
        for (std::size_t index = 0; index < fields.size(); ++index) {
            for (const Spoil spoil : spoils) {
                const std::optional<Bytes> changed = spoiled(bytes, fields[index], spoil);
                if (!changed)
                    continue;
                const std::string change = fields[index].name + "=" + nameOf(spoil);
                const fs::path file = variants / (stem.string() + "." + std::to_string(index) +
                                                  "." + plain(change) + extension);
                if (!fs::exists(file))
                    write(file, *changed);
                cases.push_back({file.string(), kind.name, change, Change::spoiled, baseIndex});
            }
        }
        std::vector<std::size_t> cuts;
        for (int cut = 1; cut < cutsPerFile; ++cut)
            cuts.push_back(bytes.size() * cut / cutsPerFile);
        for (const std::size_t before : cutsBeforeEnd) {
            if (before < bytes.size())
                cuts.push_back(bytes.size() - before);
        }
        for (const std::size_t length : cuts) {
            const fs::path file =
                variants / (stem.string() + ".cut" + std::to_string(length) + extension);
            if (!fs::exists(file))
                write(file,
                      Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
            cases.push_back(
                {file.string(), kind.name,
                 "cut at " + std::to_string(length) + " of " + std::to_string(bytes.size()),
                 Change::cut, baseIndex});
        }
    }
    return cases;
}

std::vector<Decoded> decodedOfAll(const std::vector<Case>& cases, int jobs)
{
    std::vector<std::size_t> missing;
    std::vector<Decoded> decoded(cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        std::ifstream kept(keptDecodeOf(cases[index].file));
        std::string text;
        if (kept && std::getline(kept, text))
            decoded[index] = decodedFrom(text);
        else
            missing.push_back(index);
    }
    std::fprintf(stderr, "decoding %zu files with ffmpeg\n", missing.size());
    const std::vector<Outcome> outcomes =
        inChildren(missing.size(), jobs, decodeSeconds, [&](std::size_t index) {
            return textOf(decodedOf(cases[missing[index]].file));
        });
    for (std::size_t index = 0; index < missing.size(); ++index) {
        const std::size_t at = missing[index];
        decoded[at] =
            outcomes[index].end == End::done ? decodedFrom(outcomes[index].output) : Decoded{};
        std::ofstream(keptDecodeOf(cases[at].file)) << textOf(decoded[at]) << '\n';
    }
    return decoded;
}

template <class Entry>
Entry* entry(void* library, const char* name)
{
    auto* found = reinterpret_cast<Entry*>(dlsym(library, name));
    if (!found)
        throw std::runtime_error(std::string("the library has no ") + name);
    return found;
}

std::vector<Result> openAll(const std::vector<Case>& cases, const std::string& library, int jobs,
                            int errors)
{
    void* loaded = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded)
        throw std::runtime_error(dlerror());
    auto* open = entry<decltype(importOpen)>(loaded, "importOpen");
    auto* close = entry<decltype(importClose)>(loaded, "importClose");
    std::fprintf(stderr, "opening %zu files through %s\n", cases.size(), library.c_str());
    const std::vector<Outcome> outcomes = inChildren(
        cases.size(), jobs, openSeconds,
        [&](std::size_t index) {
            SQImportInfo info{};
            const std::uintmax_t before = bytesRead();
            const bool opened = open(cases[index].file.c_str(), &info) != 0;
            const std::uintmax_t read = bytesRead() - before;
            if (info.fileWord)
                close(&info);
            return std::to_string(opened) + " " + std::to_string(info.lengthMs) + " " +
                   std::to_string(read);
        },
        errors);
    std::vector<Result> results(cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        Result& result = results[index];
        result.end = outcomes[index].end;
        std::istringstream fields(outcomes[index].output);
        int opened = 0;
        if (result.end == End::done && fields >> opened >> result.lengthMs >> result.bytes)
            result.opened = opened != 0;
        else if (result.end == End::done)
            result.end = End::crashed;
    }
    return results;
}

// The right length in milliseconds: that of all the streams that ffmpeg decodes.
double rightMs(const Decoded& decoded)
{
    return decoded.both > 0 ? decoded.both * 1000 : -1;
}

struct Counts {
    int files = 0;
    int decoded = 0; // of which ffmpeg decodes anything
    int withinTenth = 0;
    int farOff = 0; // more than twice, or under half
    int tiny = 0;   // at most 100 ms where a second or more decodes
    int crashed = 0;
    int hung = 0;
    int refused = 0;         // where ffmpeg decodes
    int openedUndecoded = 0; // opened where ffmpeg decodes nothing
    int overBound = 0;
    int overTwiceSize = 0;

    // `right` is the length that the clip should have, and `decodes` whether ffmpeg decodes
    // anything of the file itself.
    void add(const Result& result, double right, bool decodes, std::uintmax_t size,
             std::uintmax_t bound)
    {
        ++files;
        crashed += result.end == End::crashed;
        hung += result.end == End::hung;
        if (result.end != End::done)
            return;
        overBound += result.bytes > bound;
        overTwiceSize += result.bytes > 2 * size;
        decoded += decodes;
        if (right <= 0 || !decodes) {
            openedUndecoded += result.opened;
            return;
        }
        if (!result.opened) {
            ++refused;
            return;
        }
        const double now = result.lengthMs;
        withinTenth += std::abs(now - right) <= right / 10;
        farOff += now > 2 * right || now < right / 2;
        tiny += now <= 100 && right >= 1000;
    }
};

void printCounts(FILE* out, const char* title, const Counts& counts)
{
    std::fprintf(out, "%-26s %6d %7d %7d %6d %6d %6d %5d %7d %9d %6d %7d\n", title, counts.files,
                 counts.decoded, counts.withinTenth, counts.farOff, counts.tiny, counts.crashed,
                 counts.hung, counts.refused, counts.openedUndecoded, counts.overBound,
                 counts.overTwiceSize);
}

void printHead(FILE* out)
{
    std::fprintf(out, "%-26s %6s %7s %7s %6s %6s %6s %5s %7s %9s %6s %7s\n", "", "files", "decoded",
                 "tenth", "x2/0.5", "<=100", "crash", "hang", "refused", "undecoded", "bytes",
                 "2xsize");
}

const char* endName(End end)
{
    return end == End::crashed ? "crash" : end == End::hung ? "hang" : "done";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s <plug-in library> <folder of files> <folder of results> [jobs]\n",
                     argv[0]);
        return 2;
    }
    const std::string library = fs::absolute(argv[1]);
    const fs::path files = argv[2];
    const fs::path results = argv[3];
    const int jobs = std::clamp(argc > 4 ? std::atoi(argv[4]) : mostJobs, 1, mostJobs);
    try {
        fs::create_directories(files);
        fs::create_directories(results);
        const std::vector<Case> cases = makeCases(files);
        const std::vector<Decoded> decoded = decodedOfAll(cases, jobs);
        const int errors = ::open((results / "children.log").c_str(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::vector<Result> opened = openAll(cases, library, jobs, errors);

        std::ofstream table(results / "results.tsv");
        table
            << "file\tkind\tchange\tend\topened\tlength ms\tdecoded ms\tintact's decoded ms\tbytes "
               "read\tffmpeg's bytes\tsize\n";
        Counts all, intact, spoiledOwn, spoiledIntact, cut;
        std::map<std::string, Counts> byKind;
        struct Worst {
            double badness;
            std::size_t index;
        };
        std::vector<Worst> worst;
        for (std::size_t index = 0; index < cases.size(); ++index) {
            const Case& at = cases[index];
            const Result& result = opened[index];
            const double ownRight = rightMs(decoded[index]);
            const double intactRight = rightMs(decoded[at.base]);
            // A cut file's own decode tells where it ends; a spoiled one's may follow a spoiled
            // time far away, and the intact file's tells better.
            const double right = at.type == Change::spoiled ? intactRight : ownRight;
            const bool decodes = ownRight > 0;
            const std::uintmax_t size = fs::file_size(at.file);
            const std::uintmax_t bound =
                decoded[index].openBytes + (at.type == Change::none ? intactSlack : damagedSlack);
            all.add(result, right, decodes, size, bound);
            byKind[at.kind].add(result, right, decodes, size, bound);
            if (at.type == Change::none)
                intact.add(result, right, decodes, size, bound);
            else if (at.type == Change::cut)
                cut.add(result, right, decodes, size, bound);
            else {
                spoiledIntact.add(result, right, decodes, size, bound);
                spoiledOwn.add(result, ownRight, decodes, size, bound);
            }
            table << at.file << '\t' << at.kind << '\t' << at.change << '\t' << endName(result.end)
                  << '\t' << result.opened << '\t' << result.lengthMs << '\t'
                  << std::lround(ownRight) << '\t' << std::lround(intactRight) << '\t'
                  << result.bytes << '\t' << decoded[index].openBytes << '\t' << size << '\n';
            double badness = 0;
            if (result.end != End::done)
                badness = INFINITY;
            else if (decodes && !result.opened)
                badness = 1e6;
            else if (decodes && right > 0)
                badness = std::max((result.lengthMs + 1.0) / (right + 1),
                                   (right + 1) / (result.lengthMs + 1.0));
            if (badness > 1.1)
                worst.push_back({badness, index});
        }

        FILE* summary = std::fopen((results / "summary.txt").c_str(), "w");
        for (FILE* out : {stdout, summary}) {
            std::fprintf(out, "Plug-in: %s\n", library.c_str());
            std::fprintf(
                out,
                "Each clip's length against where ffmpeg's decode ends: of the file itself "
                "where it is intact or cut, of the intact file where one field is spoiled\n"
                "(and, in a row of its own, of the spoiled file itself). Only files of which "
                "ffmpeg decodes anything count for lengths.\n"
                "decoded: ffmpeg decodes anything of it; tenth: within a tenth; x2/0.5: more than "
                "twice or under half; <=100: at "
                "most 100 ms where a second or more decodes;\nrefused: not opened where "
                "ffmpeg decodes; undecoded: opened where ffmpeg decodes nothing;\nbytes: "
                "read more than ffmpeg's open + %ju MB (intact) or + %ju MB (spoiled, cut); "
                "2xsize: read more than twice the file.\n\n",
                intactSlack / 1'000'000, damagedSlack / 1'000'000);
            printHead(out);
            printCounts(out, "all", all);
            printCounts(out, "intact", intact);
            printCounts(out, "spoiled", spoiledIntact);
            printCounts(out, "spoiled, by its own decode", spoiledOwn);
            printCounts(out, "cut", cut);
            std::fprintf(out, "\n");
            printHead(out);
            for (const auto& [kind, counts] : byKind)
                printCounts(out, kind.c_str(), counts);
        }
        std::fclose(summary);

        std::ranges::sort(worst,
                          [](const Worst& a, const Worst& b) { return a.badness > b.badness; });
        std::ofstream list(results / "worst.txt");
        list << "end\topened\tlength ms\tdecoded ms\tintact's decoded ms\tbytes "
                "read\tfile\tchange\n";
        for (std::size_t place = 0; place < std::min(worst.size(), worstShown); ++place) {
            const std::size_t index = worst[place].index;
            const Result& result = opened[index];
            list << endName(result.end) << '\t' << result.opened << '\t' << result.lengthMs << '\t'
                 << std::lround(rightMs(decoded[index])) << '\t'
                 << std::lround(rightMs(decoded[cases[index].base])) << '\t' << result.bytes << '\t'
                 << fs::path(cases[index].file).filename().string() << '\t' << cases[index].change
                 << '\n';
        }
        std::printf("\nResults in %s: summary.txt, worst.txt, results.tsv, children.log\n",
                    fs::absolute(results).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "media_sweep: %s\n", error.what());
        return 1;
    }
    return 0;
}
