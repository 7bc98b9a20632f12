// The packets of an MPEG transport stream: its tables of programs, with their check sums written
// anew, and the times of its packets and of their sound and pictures.

#include "fields.h"

#include <string>

namespace {

constexpr std::size_t packetLength = 188;

void sectionFields(const Bytes& file, std::size_t section, std::size_t packetEnd, int pid,
                   std::vector<Field>& fields)
{
    if (section + 8 > packetEnd)
        return;
    const std::size_t length = bigEndianAt(file, section + 1, 2) & 0xFFF;
    const std::size_t end = section + 3 + length;
    if (end > packetEnd || length < 9)
        return;
    const std::string name = pid == 0 ? "pat" : "pmt";
    const auto add = [&](std::size_t at, int bytes, int shift, int bits, std::string field) {
        fields.push_back({.at = at,
                          .bytes = bytes,
                          .coding = Coding::bitsBigEndian,
                          .shift = shift,
                          .bits = bits,
                          .name = name + "." + std::move(field),
                          .sum = Sum::mpegSection,
                          .sumFrom = section,
                          .sumLength = end - 4 - section,
                          .sumAt = end - 4});
    };
    add(section + 1, 2, 0, 12, "length");
    if (pid == 0) {
        add(section + 8, 2, 0, 16, "program");
        add(section + 10, 2, 0, 13, "pid");
        return;
    }
    add(section + 8, 2, 0, 13, "pcrPid");
    const std::size_t infoLength = bigEndianAt(file, section + 10, 2) & 0xFFF;
    for (std::size_t entry = section + 12 + infoLength; entry + 5 <= end - 4;) {
        add(entry, 1, 0, 8, "streamType");
        add(entry + 1, 2, 0, 13, "streamPid");
        add(entry + 3, 2, 0, 12, "infoLength");
        entry += 5 + (bigEndianAt(file, entry + 3, 2) & 0xFFF);
    }
}

} // namespace

std::vector<Field> transportStreamFields(const Bytes& file)
{
    std::vector<Field> fields;
    int pmtPid = -1;
    for (std::size_t at = 0; at + packetLength <= file.size() && at / packetLength < mostSteps;
         at += packetLength) {
        if (file[at] != 0x47)
            continue;
        const int pid = static_cast<int>(bigEndianAt(file, at + 1, 2) & 0x1FFF);
        const bool unitStart = file[at + 1] & 0x40;
        const int adaptation = file[at + 3] >> 4 & 3;
        std::size_t payload = at + 4;
        const std::string name = "pid" + std::to_string(pid);
        if (adaptation & 2) {
            const std::size_t length = file[at + 4];
            if (length >= 7 && (file[at + 5] & 0x10))
                fields.push_back({.at = at + 6,
                                  .bytes = 6,
                                  .coding = Coding::bitsBigEndian,
                                  .shift = 15,
                                  .bits = 33,
                                  .name = name + ".pcr"});
            payload += 1 + length;
        }
        if (!(adaptation & 1) || !unitStart || payload >= at + packetLength)
            continue;
        if (pid == 0 || pid == pmtPid) {
            const std::size_t section = payload + 1 + file[payload];
            if (pid == 0 && section + 12 <= at + packetLength)
                pmtPid = static_cast<int>(bigEndianAt(file, section + 10, 2) & 0x1FFF);
            sectionFields(file, section, at + packetLength, pid, fields);
            continue;
        }
        if (payload + 14 > at + packetLength || bigEndianAt(file, payload, 3) != 1)
            continue;
        fields.push_back({.at = payload + 4, .bytes = 2, .name = name + ".pesLength"});
        const int times = file[payload + 7] >> 6;
        if (times & 2)
            fields.push_back(
                {.at = payload + 9, .bytes = 5, .coding = Coding::mpegTime, .name = name + ".pts"});
        if (times == 3 && payload + 19 <= at + packetLength)
            fields.push_back({.at = payload + 14,
                              .bytes = 5,
                              .coding = Coding::mpegTime,
                              .name = name + ".dts"});
    }
    return fewOfEach(std::move(fields));
}
