// libFuzzer's way into FUZZ_TARGET. The first argument is the corpus folder, which gets the
// samples.

#include "support/home.h"
#include "targets.h"

#include <QApplication>

#include <random>

namespace {

// Never destroyed, since libFuzzer leaves through exit(); tools/fuzz removes the home.
struct Run {
    int argumentCount = 1;
    char name[7] = "fuzzer";
    char* arguments[1] = {name};
    QApplication application{argumentCount, arguments};
    PrivateHome home;
    FUZZ_TARGET target;
};

Run* run = nullptr;

// Near a byte that is in use: most of a stored record is spare room.
std::size_t placeOfField(std::span<const std::uint8_t> bytes, std::minstd_rand& random)
{
    constexpr std::size_t reach = 24;
    std::size_t place = random() % bytes.size();
    for (int tries = 0; tries < 100 && (bytes[place] == 0 || bytes[place] == 0xFF); ++tries)
        place = random() % bytes.size();
    return (place + random() % reach + bytes.size() - reach / 2) % bytes.size();
}

void changeField(std::span<std::uint8_t> bytes, std::minstd_rand& random)
{
    // The last two are the upper halves of an infinity and of a NaN.
    constexpr std::int32_t edges[] = {0,     1,       2,         3,         -1,         255,
                                      65536, 1 << 30, INT32_MAX, INT32_MIN, 0x7FF00000, 0x7FF80000};
    const auto field = bytes.subspan(placeOfField(bytes, random));
    if (random() % 2 == 0 && field.size() >= sizeof edges[0])
        std::memcpy(field.data(), &edges[random() % std::size(edges)], sizeof edges[0]);
    else
        field[0] = static_cast<std::uint8_t>(random());
}

} // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t room);

// Most of libFuzzer's own changes alter the size, and such a file is refused at its first chunk.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t room, unsigned seed)
{
    std::minstd_rand random(seed);
    if (size == 0 || random() % 3 == 0)
        return LLVMFuzzerMutate(data, size, room);
    for (auto count = random() % 3 + 1; count > 0; --count)
        changeField({data, size}, random);
    return size;
}

// Fontconfig keeps offsets in place of pointers, so its caches look like leaks.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    useNoDevices();
    run = new Run;
    if (*argc > 1 && std::filesystem::is_directory((*argv)[1])) {
        int number = 0;
        for (const Bytes& sample : run->target.samples())
            writeTestFile((*argv)[1] + ("/sample" + std::to_string(++number)), sample);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    run->target.run(Bytes(data, data + size));
    return 0;
}
